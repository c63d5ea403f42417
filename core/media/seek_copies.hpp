#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/media/job_list.hpp"
#include "core/support/events.hpp"
#include "core/support/json.hpp"
#include "core/support/result.hpp"

// The fast-seek copies of the library's videos: one per version of a file, made in the
// background on the job list, kept in a cache folder within a size limit (the copies used
// longest ago go first) and served by the stream server.
namespace tivra::media {

// The event that tells the page how a video's copy stands (see seek_copy_json in the bridge).
inline constexpr std::string_view kSeekCopyEvent = "seek_copy";
// The job list's name for the work, and the lane it runs in.
inline constexpr std::string_view kSeekCopyJobKind = "seek-copy";
inline constexpr std::string_view kBackgroundLane = "background";

struct SeekCopyState {
  enum class Kind {
    none,       // no copy, and none being made
    waiting,    // on the job list, behind another job
    making,     // being made: `fraction` done
    ready,      // `url` serves it
    failed,     // `error` says why; the original plays as before
    cancelled,  // stopped by the user; asked again only on purpose
    missing,    // there is no file at the path
  };
  Kind kind = Kind::none;
  double fraction = 0;
  std::string url;
  std::string error;
};
std::string_view seek_copy_kind_text(SeekCopyState::Kind kind);

// What the page is told of a copy (as an answer and in the event): {"path", "state" (the kind's
// text), "fraction" (while making, else null), "url" (when ready, else null), "error" (when
// failed, else null)}.
Json seek_copy_json(const std::string& path, const SeekCopyState& state);

// Makes the copy of the video at `path` into the file `out`, reporting to and stopped by
// `control`.
using SeekCopyMaker = std::function<JobOutcome(
    const std::string& path, const std::filesystem::path& out, JobControl& control)>;

struct SeekCopiesUsage {
  std::uint64_t bytes = 0;
  std::uint64_t count = 0;
  std::uint64_t limit = 0;
};

class SeekCopies {
 public:
  // Copies go into `folder` (made when the first is), together at most `limit` bytes; each is
  // made by `maker` as a job of `jobs`. Every change of a copy's state is emitted to `events`
  // as kSeekCopyEvent with the video's path.
  SeekCopies(std::filesystem::path folder, std::uint64_t limit, std::shared_ptr<JobList> jobs,
             std::shared_ptr<EventSink> events, SeekCopyMaker maker);
  ~SeekCopies();
  SeekCopies(const SeekCopies&) = delete;
  SeekCopies& operator=(const SeekCopies&) = delete;

  // How the copy of the video at `path` stands; starts nothing. A ready copy counts as used.
  SeekCopyState state(const std::string& path);
  // As state(), and puts the copy on the job list when there is none and none is being made.
  // After a failure or a cancel in this run it is asked again only when `again` is true.
  SeekCopyState request(const std::string& path, bool again);
  // Stops making the copy of `path` (or takes it off the list); false when none was.
  bool cancel(const std::string& path);
  // Removes every copy, stops the ones being made and forgets failures; answers the bytes
  // freed, or why the folder could not be read.
  Result<std::uint64_t> clear();
  SeekCopiesUsage usage() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

// The maker that runs FFmpeg (found by `ffmpeg` when a copy starts): reads the video's facts,
// checks there is room on the disk, and writes the copy with its progress.
using FfmpegLookup = std::function<Result<std::filesystem::path>()>;
SeekCopyMaker ffmpeg_seek_copy_maker(FfmpegLookup ffmpeg);

}  // namespace tivra::media
