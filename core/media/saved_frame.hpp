#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/media/drawing_plan.hpp"
#include "core/support/result.hpp"

// "Save frame…": the picture of a video at a time, at the video's own size, with a drawing
// over it, written as PNG. The page paints the drawing into a transparent PNG (the painter of
// the screen and the export); FFmpeg reads the frame from the file and lays the drawing over it.
namespace tivra::media {

struct SavedFrame {
  std::string video_path;
  double time = 0;
  std::string drawing_png;  // empty: the picture alone
  std::string output_path;
};

// The FFmpeg arguments that write the frame at `time` with the picture at `drawing` (empty:
// none) over it, scaled to the frame's `size` (as it is when that is not known), into `output`.
std::vector<std::string> saved_frame_args(const SavedFrame& frame, const std::string& drawing,
                                          const std::optional<PictureSize>& size,
                                          const std::string& output);

// Writes the frame and answers its path, or the failure text. `private_dir` holds the drawing
// and the frame meanwhile.
Result<std::string> save_frame(const SavedFrame& frame, const std::optional<PictureSize>& size,
                               const std::filesystem::path& ffmpeg,
                               const std::filesystem::path& private_dir);

// The same with the application's FFmpeg and private folder, at the size the video's facts
// give.
Result<std::string> save_frame(const SavedFrame& frame);

}  // namespace tivra::media
