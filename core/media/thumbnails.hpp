#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/media/media_commands.hpp"

namespace tivra::media {

// The image file pattern inside `folder`, as FFmpeg's image writer reads it: a '%' of the
// folder's own name is doubled so that only the sequence number is replaced.
std::string thumbnail_pattern(const std::filesystem::path& folder);

std::vector<std::string> thumbnail_args(const std::string& video_path,
                                        std::uint32_t interval_seconds, const std::string& pattern);

// Extracts one image every `interval_seconds` into a new folder under
// "tivra_desk_thumbnails" in `private_dir` (this user's private temporary folder) and answers
// the images' stream URLs in ascending byte order, each registered as a servable generated
// file.
Result<std::vector<std::string>> run_thumbnails(const std::string& video_path,
                                                std::uint32_t interval_seconds,
                                                const std::filesystem::path& ffmpeg,
                                                const std::filesystem::path& private_dir);

}  // namespace tivra::media
