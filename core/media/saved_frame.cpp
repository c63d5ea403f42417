/*
 * Takes one frame of a video at a given time, optionally lays a transparent drawing over it, and
 * writes the result as a PNG to the requested path. The one-argument save_frame finds FFmpeg and a
 * private temporary folder, and when there is a drawing it also looks up the video's shown size.
 * It then hands over to the four-argument overload, which works in a fresh, uniquely named
 * subfolder. That overload writes the drawing there, runs FFmpeg with saved_frame_args to produce
 * frame.png, reads the picture back and writes it to the output path. A guard object removes the
 * subfolder however the call returns.
 */
#include "core/media/saved_frame.hpp"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "core/media/facts_cache.hpp"
#include "core/media/ffmpeg_locator.hpp"
#include "core/media/process.hpp"
#include "core/media/work_folder.hpp"
#include "core/support/number_text.hpp"
#include "core/support/private_folder.hpp"
#include "core/support/text_file.hpp"
#include "core/support/uuid.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

std::vector<std::string> saved_frame_args(const SavedFrame& frame, const std::string& drawing,
                                          const std::optional<PictureSize>& size,
                                          const std::string& output) {
  // A seek on the input decodes from the key frame before the time and passes over the frames
  // before it, so the frame is the one shown at the time, found quickly in a long file.
  std::vector<std::string> args = {
      "-y", "-v", "error", "-ss", shortest_decimal(frame.time), "-i", frame.video_path};
  // The drawing is input 1. When the frame's size is known, the drawing is scaled to it before the
  // overlay: 1920×1080 gives "scale=1920:1080," ahead of format=rgba. Without a size, the drawing
  // is laid at its own size.
  if (!drawing.empty()) {
    const std::string scale =
        size ? "scale=" + std::to_string(size->width) + ":" + std::to_string(size->height) + ","
             : "";
    // The overlay goes onto the first picture stream of input 0, and the result is turned to
    // rgb24, so the PNG carries no alpha channel.
    args.insert(args.end(),
                {"-i", drawing, "-filter_complex",
                 "[1:v]" + scale + "format=rgba[d];[0:v:0][d]overlay=format=auto,format=rgb24[v]",
                 "-map", "[v]"});
  } else {
    // Without a drawing, only the first picture stream is taken, in the same rgb24 form.
    args.insert(args.end(), {"-map", "0:v:0", "-vf", "format=rgb24"});
  }
  // "-frames:v 1" stops after one picture. "-update 1" lets the image2 muxer write one fixed file
  // name rather than expect a numbered pattern.
  args.insert(args.end(),
              {"-frames:v", "1", "-f", "image2", "-c:v", "png", "-update", "1", output});
  return args;
}

namespace {

// Removes the frame's folder however the call ends.
struct FolderGone {
  fs::path folder;
  // Errors are swallowed into an error_code, so the destructor never throws, even while an early
  // return unwinds.
  ~FolderGone() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

Result<std::string> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading to the end sets eof (and fail), which counts as success. A stream that fails without
  // reaching eof, such as one that never opened, is reported as a failure.
  if (!in.good() && !in.eof()) return Failure{"The frame could not be read back."};
  return Result<std::string>::success(std::move(bytes));
}

}  // namespace

Result<std::string> save_frame(const SavedFrame& frame, const std::optional<PictureSize>& size,
                               const fs::path& ffmpeg, const fs::path& private_dir) {
  // A new UUID for each call keeps two saves from sharing drawing.png or frame.png.
  const fs::path folder = private_dir / "tivra_desk_frames" / new_uuid_v4();
  if (auto error = create_new_folder(folder); !error.empty()) return Failure{error};
  // The guard is made only after the folder exists, so it removes nothing this call did not
  // create.
  FolderGone gone{folder};
  std::string drawing;
  if (!frame.drawing_png.empty()) {
    drawing = (folder / "drawing.png").string();
    if (auto error = write_text_file(folder / "drawing.png", frame.drawing_png); !error.empty()) {
      return Failure{error};
    }
  }
  const fs::path picture = folder / "frame.png";
  const RunResult run = run_process(
      ffmpeg.string(), saved_frame_args(frame, drawing, size, picture.string()), Output::discard);
  if (!run.started()) return Failure{"ffmpeg dont run: " + run.start_error};
  std::error_code ec;
  // A zero exit is not enough: a missing or empty frame.png also counts as no frame.
  if (!run.succeeded() || !fs::is_regular_file(picture, ec) || fs::file_size(picture, ec) == 0) {
    return Failure{"The frame could not be taken from the video."};
  }
  auto bytes = read_bytes(picture);
  if (!bytes.ok()) return Failure{bytes.error()};
  auto written = tivra::write_text_file(frame.output_path, bytes.value());
  if (!written.ok()) return Failure{written.error()};
  return Result<std::string>::success(frame.output_path);
}

Result<std::string> save_frame(const SavedFrame& frame) {
  const LocatorResult ffmpeg = locate_ffmpeg();
  if (!ffmpeg.path) return Failure{ffmpeg.error};
  const Result<fs::path> temp = private_temp_folder();
  if (!temp.ok()) return Failure{temp.error()};
  std::optional<PictureSize> size;
  // The size is only used to scale the drawing, so it is looked up only when there is one. If the
  // facts fail, the size stays unknown and the drawing keeps its own size.
  if (!frame.drawing_png.empty()) {
    const auto facts = video_facts_of(frame.video_path);
    if (facts.ok() && facts.value().picture) {
      size =
          PictureSize{facts.value().picture->shown_width(), facts.value().picture->shown_height()};
    }
  }
  return save_frame(frame, size, *ffmpeg.path, temp.value());
}

}  // namespace tivra::media
