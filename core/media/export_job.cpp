/*
 * Runs an export's FFmpeg invocations and keeps the job's progress. plan registers the stages
 * first; then run drives one stage at a time with live fractions, while run_together spreads runs
 * over worker threads and credits each stage only when its run ends. Both paths pass the hooks'
 * cancel switch to FFmpeg and send each result through note_disk, which marks a failed run as a
 * full disk once watch_disk has named a folder. The mutex guards the progress and the disk flag,
 * since workers and progress callbacks reach them at the same time.
 */
#include "core/media/export_job.hpp"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "core/media/export_target.hpp"

namespace tivra::media {
namespace {

// A monotonic clock in seconds, so the progress tracker's elapsed times never jump or run
// backwards when the wall clock is changed.
double seconds_now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ExportJob::ExportJob(std::filesystem::path ffmpeg, const ExportHooks& hooks)
    : ffmpeg_(std::move(ffmpeg)), hooks_(hooks), progress_({}, hooks.progress, seconds_now) {}

void ExportJob::plan(std::vector<JobStage> stages) {
  for (auto& stage : stages) progress_.add_stage(std::move(stage));
}

FfmpegRun ExportJob::run(std::size_t stage, const std::vector<std::string>& args,
                         double known_seconds) {
  {
    std::lock_guard lock(mutex_);
    // Taken under the lock because run_together's workers and the progress callbacks use the same
    // tracker.
    progress_.begin(stage);
  }
  RunWatch watch;
  watch.known_seconds = known_seconds;
  watch.on_progress = [this](double fraction) {
    std::lock_guard lock(mutex_);
    progress_.advance(fraction);
  };
  watch.cancel = hooks_.cancel;
  FfmpegRun done = run_ffmpeg(ffmpeg_, args, watch);
  note_disk(done);
  return done;
}

std::optional<FfmpegRun> ExportJob::run_together(const std::vector<StageRun>& runs,
                                                 std::size_t together) {
  // Workers take indexes from this shared counter, so each run is started by exactly one thread,
  // and a worker stops once the counter passes the end.
  std::atomic<std::size_t> next{0};
  std::mutex failed_mutex;
  std::optional<FfmpegRun> failed;
  auto work = [&] {
    for (;;) {
      {
        std::lock_guard lock(failed_mutex);
        // Checked before taking the next index, so no new run starts after a failure; runs already
        // going are left to finish.
        if (failed) return;
      }
      const std::size_t n = next++;
      if (n >= runs.size()) return;
      RunWatch watch;
      watch.cancel = hooks_.cancel;
      FfmpegRun done = run_ffmpeg(ffmpeg_, runs[n].args, watch);
      note_disk(done);
      if (done.cancelled || !done.result.succeeded()) {
        std::lock_guard lock(failed_mutex);
        // Only the first failure is kept; failures of runs that were already going are dropped.
        if (!failed) failed = std::move(done);
        return;
      }
      std::lock_guard lock(mutex_);
      progress_.finish(runs[n].stage);
    }
  };
  // At least one worker and never more than there are runs: together 0 with 5 runs gives 1,
  // together 4 with 2 runs gives 2. The calling thread is one of them, so only helpers - 1 threads
  // are made.
  const std::size_t helpers = std::min(std::max<std::size_t>(together, 1), runs.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < helpers; ++i) threads.emplace_back(work);
  work();
  for (auto& thread : threads) thread.join();
  return failed;
}

void ExportJob::note_disk(const FfmpegRun& done) {
  if (done.result.started() && !done.result.succeeded() && !done.cancelled &&
      !watched_disk_.empty()) {
    // A disk is full when less than a few blocks are left (the export asks for far more than
    // that before it starts, so it was what FFmpeg wrote that filled it).
    constexpr std::uintmax_t kAllButFull = 64 << 10;
    const auto left = free_bytes(watched_disk_);
    // With 65,536 bytes as the line, 40,000 bytes left marks the disk as filled; free space that
    // cannot be read marks nothing.
    if (left && *left < kAllButFull) {
      std::lock_guard lock(mutex_);
      disk_filled_ = true;
    }
  }
}

Failure export_failure(std::string text) {
  return Failure{std::move(text)};
}

void remove_quietly(const std::filesystem::path& path) {
  // The error_code overload reports failures there instead of throwing, so a missing or busy file
  // is simply left alone.
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace tivra::media
