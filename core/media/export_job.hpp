#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/media/ffmpeg_run.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/job_progress.hpp"

// What every export engine shares while it runs: the FFmpeg in use, the job's progress over
// its runs, and the cancel switch.
namespace tivra::media {

class ExportJob {
 public:
  ExportJob(std::filesystem::path ffmpeg, const ExportHooks& hooks);

  // The runs the job expects to make, each weighed by the seconds of video it writes.
  void plan(std::vector<JobStage> stages);

  // Runs FFmpeg as stage `stage`, whose output is `known_seconds` long.
  FfmpegRun run(std::size_t stage, const std::vector<std::string>& args, double known_seconds);

  // Runs FFmpeg once for each of `runs` (stage and arguments), up to `together` at a time;
  // each counts towards the job's progress when it has ended. After a run that fails (or a
  // cancel) no further one starts; answers the first such run, or none when all succeeded.
  struct StageRun {
    std::size_t stage = 0;
    std::vector<std::string> args;
  };
  std::optional<FfmpegRun> run_together(const std::vector<StageRun>& runs, std::size_t together);

  // After this, a run that fails while the disk of `folder` is all but full says so.
  void watch_disk(std::filesystem::path folder) { watched_disk_ = std::move(folder); }
  // Whether a run failed with the watched disk full: the likely reason it failed.
  bool disk_filled() const { return disk_filled_; }

  bool cancelled() const { return hooks_.cancel && hooks_.cancel->requested(); }
  const CancelSwitch* cancel() const { return hooks_.cancel; }
  const std::filesystem::path& ffmpeg() const { return ffmpeg_; }

 private:
  void note_disk(const FfmpegRun& done);

  std::filesystem::path ffmpeg_;
  const ExportHooks& hooks_;
  std::mutex mutex_;  // the progress and the disk watch, when runs go side by side
  JobProgress progress_;
  std::filesystem::path watched_disk_;
  bool disk_filled_ = false;
};

Failure export_failure(std::string text);

// Removes a file the export no longer needs once it was delivered; a failure changes nothing.
void remove_quietly(const std::filesystem::path& path);

}  // namespace tivra::media
