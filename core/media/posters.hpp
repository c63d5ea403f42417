#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/media/file_version.hpp"
#include "core/support/event_names.hpp"
#include "core/support/events.hpp"

// Poster frames: one small picture per version of a video file, for the cards that list
// videos. Made in the background, one FFmpeg at a time, into a cache folder; served by the
// stream server under issued URLs.
namespace tivra::media {

// The width of a poster in pixels; the height keeps the picture's proportions.
inline constexpr int kPosterWidth = 320;

// The poster's file name for one version of a file: changes with the path, the size and the
// modification time.
std::string poster_file_name(const std::string& path, const FileVersion& version);

// The moment a poster shows: a tenth into the video; 0 when the length is not known.
double poster_time(std::optional<double> duration);

// FFmpeg's arguments for one poster of `video` at `seconds`, written as a JPEG to `out`.
std::vector<std::string> poster_args(const std::string& video, double seconds,
                                     const std::string& out);

struct PosterState {
  enum class Kind {
    ready,    // `url` serves the poster
    pending,  // being made; the poster event follows
    missing,  // there is no file at the path
    failed,   // the file has no picture FFmpeg can take
  };
  Kind kind = Kind::pending;
  std::string url;
};

// Makes posters into `folder` on one worker thread, in the order they are asked for.
class PosterMaker {
 public:
  // `ffmpeg` finds the FFmpeg to use (none: no poster can be made).
  using FfmpegFinder = std::function<std::optional<std::filesystem::path>()>;
  PosterMaker(std::filesystem::path folder, std::shared_ptr<EventSink> events, FfmpegFinder ffmpeg);
  ~PosterMaker();
  PosterMaker(const PosterMaker&) = delete;
  PosterMaker& operator=(const PosterMaker&) = delete;

  // Quick: answers at once, and queues the poster when it is not made yet.
  PosterState request(const std::string& path);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace tivra::media
