#pragma once
#include <filesystem>

#include "core/media/media_commands.hpp"

namespace tivra::media {

// The export work folder, "tivra_desk_export" in `private_dir` (this user's private
// temporary folder).
std::filesystem::path export_work_folder(const std::filesystem::path& private_dir);

// Cuts every clip that takes part, joins the pieces and delivers the joined video (with the
// notes burned in on request) to the output path, with `ffmpeg` for every run. The output
// file is written only at delivery. Exports run one at a time in this process.
Result<std::string> run_highlight_export(const ExportRequest& request,
                                         const std::filesystem::path& ffmpeg,
                                         const std::filesystem::path& private_dir);

}  // namespace tivra::media
