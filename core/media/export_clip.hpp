#pragma once
#include <string>

namespace tivra::media {

// One clip handed to the highlight export.
struct ExportClip {
  std::string video_path;
  double start = 0;
  double end = 0;
  std::string note;
};

}  // namespace tivra::media
