/*
 * Keeps the facts ffprobe reports for each file path, tied to the file's version at read time, and
 * turns ffprobe rate texts into frames per second. video_facts_of sends every call through one
 * process-wide FactsCache that uses read_with_ffprobe as its reader. The cache's lock guards only
 * its map and counter, and the reader runs unlocked.
 */
#include "core/media/facts_cache.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/media/ffmpeg_locator.hpp"
#include "core/media/video_probe.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

Result<VideoFacts> FactsCache::facts_of(const std::string& path, const FactsReader& read) {
  // The version is taken before the read so that it can be compared with a second one taken after
  // the read.
  const Result<FileVersion> version = file_version(path);
  if (!version.ok()) return Failure{version.error()};
  {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(path);
    if (it != entries_.end() && it->second.version == version.value()) return it->second.answer;
    // The count goes up under the lock. The reader then runs unlocked, so two callers asking for
    // the same uncached path can both read it.
    ++reads_;
  }
  Result<VideoFacts> answer = read(path);
  // A file that changed while it was read is read again next time.
  const Result<FileVersion> after = file_version(path);
  // Only a success or kNotAVideo is stored. Any other failure, such as kNoFfprobe, is asked again
  // on the next call.
  const bool lasting = answer.ok() || answer.error() == kNotAVideo;
  if (lasting && after.ok() && after.value() == version.value()) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(path, Entry{version.value(), answer});
  }
  return answer;
}

int FactsCache::reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

namespace {

// ffprobe, looked for once and again only when the one found has gone.
std::optional<fs::path> ffprobe_path() {
  static std::mutex mutex;
  static std::optional<fs::path> found;
  std::lock_guard lock(mutex);
  std::error_code ec;
  // A path found earlier is reused while it is still a regular file. When the search found none,
  // every call searches again.
  if (found && fs::is_regular_file(*found, ec)) return found;
  const LocatorResult ffmpeg = locate_ffmpeg();
  // When the FFmpeg locator finds nothing, the bare name "ffmpeg" is passed on instead.
  found = locate_ffprobe(ffmpeg.path ? *ffmpeg.path : fs::path("ffmpeg"));
  return found;
}

Result<VideoFacts> read_with_ffprobe(const std::string& path) {
  const auto ffprobe = ffprobe_path();
  if (!ffprobe) return Failure{std::string(kNoFfprobe)};
  ProbeResult probe = probe_video(*ffprobe, path);
  if (!probe.facts || !probe.facts->picture) return Failure{std::string(kNotAVideo)};
  return Result<VideoFacts>::success(std::move(*probe.facts));
}

}  // namespace

Result<VideoFacts> video_facts_of(const std::string& path) {
  // One cache, built on first call, serves every caller for the life of the process.
  static FactsCache cache;
  return cache.facts_of(path, read_with_ffprobe);
}

std::optional<double> frame_rate_value(std::string_view text) {
  const auto slash = text.find('/');
  const std::string_view top = text.substr(0, slash);
  // Text with no slash counts as over one, so "25" reads as 25/1.
  const std::string_view bottom =
      slash == std::string_view::npos ? std::string_view("1") : text.substr(slash + 1);
  auto whole = [](std::string_view part) -> std::optional<long long> {
    long long value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be used and be positive. "0/0" and "29.97" are therefore refused,
    // because from_chars stops at the '.'.
    if (error != std::errc() || end != part.data() + part.size() || value <= 0) return {};
    return value;
  };
  const auto n = whole(top);
  const auto d = whole(bottom);
  if (!n || !d) return std::nullopt;
  const double rate = static_cast<double>(*n) / static_cast<double>(*d);
  // Rates above this are time bases, not frame rates (90000/1 in some files).
  if (!std::isfinite(rate) || rate > 1000) return std::nullopt;
  return rate;
}

std::optional<double> frame_rate_of(const PictureFacts& picture) {
  // The average rate is read only when the base rate is unreadable or above the limit.
  if (auto rate = frame_rate_value(picture.frame_rate)) return rate;
  return frame_rate_value(picture.avg_frame_rate);
}

}  // namespace tivra::media
