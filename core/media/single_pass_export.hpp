#pragma once
#include <filesystem>
#include <optional>

#include "core/media/export_job.hpp"
#include "core/media/export_plan.hpp"
#include "core/media/media_commands.hpp"

namespace tivra::media {

// The export in one FFmpeg run: the sources are read first (a clip whose source is missing
// or unreadable fails before anything is encoded), then every clip is cut, joined, given the
// notes and encoded at once into the work folder, and delivered. A run with the notes that
// fails is made again without them, and the notes are reported as saved separately.
// None when the sources cannot be read because ffprobe is not there; the caller then cuts
// and joins.
std::optional<Result<std::string>> single_pass(const ExportRequest& request, const Quality& quality,
                                               const std::filesystem::path& work, ExportJob& job);

}  // namespace tivra::media
