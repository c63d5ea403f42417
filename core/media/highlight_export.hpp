#pragma once
#include <filesystem>

#include "core/media/media_commands.hpp"

namespace tivra::media {

// The export work folder, "tivra_desk_export" in `private_dir` (this user's private
// temporary folder).
std::filesystem::path export_work_folder(const std::filesystem::path& private_dir);

// The failure text of an export stopped on request.
inline constexpr const char* kExportCancelled = "Export cancelled.";

// Turns the clips into one video at the output path with `ffmpeg` for every run, by the
// request's engine. The output file is written only at delivery, so a failed or cancelled
// export leaves it as it was. Exports run one at a time in this process.
Result<std::string> run_highlight_export(const ExportRequest& request,
                                         const std::filesystem::path& ffmpeg,
                                         const std::filesystem::path& private_dir,
                                         const ExportHooks& hooks = {});

}  // namespace tivra::media
