#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/media/file_version.hpp"
#include "core/media/video_facts.hpp"
#include "core/support/result.hpp"

namespace tivra::media {

// The answer for a file that ffprobe cannot read, or that holds no picture.
inline constexpr std::string_view kNotAVideo = "This file is not a video that can be read.";
// The answer when no ffprobe is found.
inline constexpr std::string_view kNoFfprobe = "ffprobe was not found beside FFmpeg or on PATH.";

// Reads the facts of one file (normally with ffprobe).
using FactsReader = std::function<Result<VideoFacts>(const std::string& path)>;

// The facts of files, kept per path for one version of the file: a file written to or
// replaced is read again. Answers that depend on the file alone (its facts, or that it is not
// a video) are kept; others (no ffprobe) are asked again next time. Thread-safe.
class FactsCache {
 public:
  Result<VideoFacts> facts_of(const std::string& path, const FactsReader& read);
  // How many times a reader was asked, for tests.
  int reads() const;

 private:
  struct Entry {
    FileVersion version;
    Result<VideoFacts> answer;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Entry, std::less<>> entries_;
  int reads_ = 0;
};

// The facts of the file at `path`, read with ffprobe and kept for the life of the process.
Result<VideoFacts> video_facts_of(const std::string& path);

// The frames per second a rate text of ffprobe names ("30000/1001", "25/1", "25"); none for
// "0/0" or anything unreadable.
std::optional<double> frame_rate_value(std::string_view text);

// The picture's frame rate: its base rate, else its average rate; none when neither is known.
std::optional<double> frame_rate_of(const PictureFacts& picture);

}  // namespace tivra::media
