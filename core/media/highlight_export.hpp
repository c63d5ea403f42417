#pragma once
#include <filesystem>

#include "core/media/media_commands.hpp"

namespace tivra::media {

// The export work folder, "tivra_desk_export" in `private_dir` (this user's private
// temporary folder). It holds the export's small files (the subtitles, the lists of pieces);
// the videos on the way are made in a hidden folder beside the output, on its own disk.
std::filesystem::path export_work_folder(const std::filesystem::path& private_dir);

// The failure text of an export stopped on request.
inline constexpr const char* kExportCancelled = "Export cancelled.";

// Turns the clips into one video at the output path with `ffmpeg` for every run: the engine
// the request asks for plans the runs (another one when it cannot make this export), and the
// driver does the rest for every engine alike. Refused before anything runs: an output that
// is one of the sources or a folder, and an output's disk with too little room. The output
// file is replaced only at delivery, whole, so a failed or cancelled export leaves it as it
// was. Exports run one at a time in this process.
ExportOutcome drive_export(const ExportRequest& request, const std::filesystem::path& ffmpeg,
                           const std::filesystem::path& private_dir, const ExportHooks& hooks);

// The export as drive_export makes it, told to `hooks.finished` before it answers.
Result<std::string> run_highlight_export(const ExportRequest& request,
                                         const std::filesystem::path& ffmpeg,
                                         const std::filesystem::path& private_dir,
                                         const ExportHooks& hooks = {});

// Tells `hooks.finished` how an export ended, and answers its answer.
Result<std::string> finish_export(const ExportHooks& hooks, const ExportOutcome& outcome);

}  // namespace tivra::media
