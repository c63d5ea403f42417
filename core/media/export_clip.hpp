#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tivra::media {

// A drawing burned into a clip: at `at` seconds from the clip's start the picture freezes for
// `hold` seconds with the drawing over it (the sound silent), then the clip goes on; a hold of
// 0 lays the drawing over the moving picture from `at` to the clip's end. The page paints the
// drawing into a transparent PNG the size of the picture.
struct ClipDrawing {
  double at = 0;
  double hold = 0;
  std::string png;  // the picture's bytes, as the page sent them
  // Where the export wrote the picture for FFmpeg (inside its private work folder).
  std::filesystem::path file;
};

// One clip handed to the highlight export.
struct ExportClip {
  std::string video_path;
  double start = 0;
  double end = 0;
  std::string note;
  std::vector<ClipDrawing> drawings;
};

}  // namespace tivra::media
