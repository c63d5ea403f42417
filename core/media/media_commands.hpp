#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/media/export_clip.hpp"
#include "core/support/result.hpp"

namespace tivra::media {

struct ExportRequest {
  std::vector<ExportClip> clips;
  std::string output_path;
  bool include_notes = false;
  std::string export_quality;
};

// The completion report, or the failure text.
Result<std::string> export_highlight(const ExportRequest& request);
// The stream URLs of the images, or the failure text.
Result<std::vector<std::string>> generate_video_thumbnails(const std::string& video_path,
                                                           std::uint32_t interval_seconds);

}  // namespace tivra::media
