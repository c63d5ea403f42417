#include "core/media/export_job.hpp"

#include <chrono>
#include <system_error>
#include <utility>

#include "core/media/export_target.hpp"

namespace tivra::media {
namespace {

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
  progress_.begin(stage);
  RunWatch watch;
  watch.known_seconds = known_seconds;
  watch.on_progress = [this](double fraction) { progress_.advance(fraction); };
  watch.cancel = hooks_.cancel;
  FfmpegRun done = run_ffmpeg(ffmpeg_, args, watch);
  if (done.result.started() && !done.result.succeeded() && !done.cancelled &&
      !watched_disk_.empty()) {
    // A disk is full when less than a few blocks are left (the export asks for far more than
    // that before it starts, so it was what FFmpeg wrote that filled it).
    constexpr std::uintmax_t kAllButFull = 64 << 10;
    const auto left = free_bytes(watched_disk_);
    if (left && *left < kAllButFull) disk_filled_ = true;
  }
  return done;
}

Failure export_failure(std::string text) {
  return Failure{std::move(text)};
}

void remove_quietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace tivra::media
