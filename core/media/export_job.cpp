#include "core/media/export_job.hpp"

#include <chrono>
#include <system_error>
#include <utility>

#include "core/media/deliver.hpp"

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
  return run_ffmpeg(ffmpeg_, args, watch);
}

Failure export_failure(std::string text) {
  return Failure{std::move(text)};
}

std::string deliver_video(const std::filesystem::path& video, const std::filesystem::path& output) {
  const Result<void> delivered = deliver_copy(video, output);
  return delivered.ok() ? std::string() : delivered.error();
}

void remove_quietly(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace tivra::media
