#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/media/export_clip.hpp"

namespace tivra::media {

struct ExportRequest {
  std::vector<ExportClip> clips;
  std::string output_path;
  bool include_notes = false;
  std::string export_quality;
};

// The completion report on success, or the failure text.
struct TextResult {
  bool ok = false;
  std::string text;
};

struct UrlListResult {
  bool ok = false;
  std::vector<std::string> urls;
  std::string error;
};

TextResult export_highlight(const ExportRequest& request);
UrlListResult generate_video_thumbnails(const std::string& video_path,
                                        std::uint32_t interval_seconds);

}  // namespace tivra::media
