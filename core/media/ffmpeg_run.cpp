#include "core/media/ffmpeg_run.hpp"

#include <thread>

#include "core/media/progress_parser.hpp"
#include "core/support/path_text.hpp"

namespace tivra::media {
namespace {

using Clock = std::chrono::steady_clock;

// Stops the child once the export is cancelled, and kills it when it takes too long.
class Stopper {
 public:
  Stopper(ChildProcess& child, const RunWatch& watch) : child_(child), watch_(watch) {}
  void check() {
    if (!terminated_) {
      if (watch_.cancel && watch_.cancel->requested()) {
        child_.stop();
        terminated_ = true;
        terminated_at_ = Clock::now();
      }
    } else if (!killed_ && Clock::now() - terminated_at_ >= watch_.kill_after) {
      child_.kill();
      killed_ = true;
    }
  }
  bool stopped() const { return terminated_; }

 private:
  ChildProcess& child_;
  const RunWatch& watch_;
  bool terminated_ = false;
  Clock::time_point terminated_at_{};
  bool killed_ = false;
};

constexpr std::chrono::milliseconds kPoll{50};

}  // namespace

FfmpegRun run_watched(const std::filesystem::path& program, const std::vector<std::string>& args,
                      Output errors, const RunWatch& watch,
                      const std::function<void(std::string_view)>& on_output) {
  FfmpegRun run;
  if (watch.cancel && watch.cancel->requested()) {
    run.cancelled = true;
    run.result.exit_code = 255;
    return run;
  }
  auto started = start_process(path_utf8(program), args, errors, /*read_output=*/true);
  if (!started.ok()) {
    run.result.start_error = started.error();
    return run;
  }
  ChildProcess& child = started.value();

  Stopper stopper(child, watch);
  for (;;) {
    stopper.check();
    std::string piece;
    const ChildProcess::Read read = child.read_output(piece, kPoll);
    if (read == ChildProcess::Read::ended) break;
    if (read == ChildProcess::Read::nothing) {
      // Nothing more to read once the child has ended, even if something it started holds
      // its output open.
      if (child.ended()) break;
      continue;
    }
    if (!stopper.stopped()) on_output(piece);
  }
  // The output is closed; the child may still be finishing (or ignoring a stop request).
  while (!child.ended()) {
    stopper.check();
    std::this_thread::sleep_for(kPoll);
  }
  run.result = child.wait();
  run.cancelled = stopper.stopped();
  return run;
}

FfmpegRun run_ffmpeg(const std::filesystem::path& ffmpeg, const std::vector<std::string>& args,
                     const RunWatch& watch) {
  std::vector<std::string> full = {"-progress", "pipe:1"};
  full.insert(full.end(), args.begin(), args.end());
  ProgressParser parser;
  double done = 0;
  auto on_block = [&](const ProgressBlock& block) {
    if (!watch.on_progress) return;
    if (block.end) {
      done = 1;
    } else if (block.out_time_us && watch.known_seconds > 0) {
      done = static_cast<double>(*block.out_time_us) / 1e6 / watch.known_seconds;
    }
    // Also while FFmpeg is still opening its inputs (no time out yet), so the estimate of the
    // time left stays current.
    watch.on_progress(done);
  };
  return run_watched(ffmpeg, full, Output::inherit, watch,
                     [&](std::string_view piece) { parser.feed(piece, on_block); });
}

}  // namespace tivra::media
