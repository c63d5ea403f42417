#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/media/ffmpeg_run.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/job_progress.hpp"

// What both export engines share while they run: the FFmpeg in use, the job's progress over
// its runs, and the cancel switch.
namespace tivra::media {

class ExportJob {
 public:
  ExportJob(std::filesystem::path ffmpeg, const ExportHooks& hooks);

  // The runs the job expects to make, each weighed by the seconds of video it writes.
  void plan(std::vector<JobStage> stages);

  // Runs FFmpeg as stage `stage`, whose output is `known_seconds` long.
  FfmpegRun run(std::size_t stage, const std::vector<std::string>& args, double known_seconds);

  bool cancelled() const { return hooks_.cancel && hooks_.cancel->requested(); }
  const CancelSwitch* cancel() const { return hooks_.cancel; }
  const std::filesystem::path& ffmpeg() const { return ffmpeg_; }

 private:
  std::filesystem::path ffmpeg_;
  const ExportHooks& hooks_;
  JobProgress progress_;
};

Failure export_failure(std::string text);

// Puts the finished video at the output path, replacing what is there at once and whole.
std::string deliver_video(const std::filesystem::path& video, const std::filesystem::path& output);

// Removes a file the export no longer needs once it was delivered; a failure changes nothing.
void remove_quietly(const std::filesystem::path& path);

}  // namespace tivra::media
