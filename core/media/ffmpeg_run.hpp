#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/export_cancel.hpp"
#include "core/media/process.hpp"

namespace tivra::media {

struct FfmpegRun {
  RunResult result;
  bool cancelled = false;  // stopped because the export was cancelled
};

// How a run reports its progress and is stopped.
struct RunWatch {
  // The length of what the run writes, in seconds: its progress is measured against it.
  double known_seconds = 0;
  // The fraction (0 to 1) of the run done, as FFmpeg reports it.
  std::function<void(double)> on_progress;
  // When it asks to stop, the run is terminated, and killed if it has not ended after
  // `kill_after`.
  const CancelSwitch* cancel = nullptr;
  std::chrono::milliseconds kill_after{2000};
};

// Runs `program` with `args`, handing its standard output to `on_output` piece by piece (its
// standard error goes where `errors` says), and waits for it; stopped as `watch` asks.
FfmpegRun run_watched(const std::filesystem::path& program, const std::vector<std::string>& args,
                      Output errors, const RunWatch& watch,
                      const std::function<void(std::string_view)>& on_output);

// Runs FFmpeg with `args`, its progress read from "-progress" on its standard output
// (its diagnostics go to the application's standard error, as before), and waits for it.
// A run that was cancelled before it started is not started.
FfmpegRun run_ffmpeg(const std::filesystem::path& ffmpeg, const std::vector<std::string>& args,
                     const RunWatch& watch);

}  // namespace tivra::media
