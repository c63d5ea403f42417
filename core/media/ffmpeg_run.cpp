#include "core/media/ffmpeg_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "core/media/progress_parser.hpp"
#include "core/support/os_error.hpp"

namespace tivra::media {
namespace {

using Clock = std::chrono::steady_clock;

class Pipe {
 public:
  Pipe() { ok_ = ::pipe2(fds_, O_CLOEXEC) == 0; }
  ~Pipe() {
    close_read();
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool ok() const { return ok_; }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void close_read() { close(0); }
  void close_write() { close(1); }

 private:
  void close(int i) {
    if (fds_[i] >= 0) ::close(fds_[i]);
    fds_[i] = -1;
  }
  int fds_[2] = {-1, -1};
  bool ok_ = false;
};

// Terminates the child once the export is cancelled, and kills it when it takes too long.
class Stopper {
 public:
  Stopper(pid_t pid, const RunWatch& watch) : pid_(pid), watch_(watch) {}
  void check() {
    if (!terminated_) {
      if (watch_.cancel && watch_.cancel->requested()) {
        ::kill(pid_, SIGTERM);
        terminated_ = true;
        terminated_at_ = Clock::now();
      }
    } else if (!killed_ && Clock::now() - terminated_at_ >= watch_.kill_after) {
      ::kill(pid_, SIGKILL);
      killed_ = true;
    }
  }
  bool stopped() const { return terminated_; }

 private:
  pid_t pid_;
  const RunWatch& watch_;
  bool terminated_ = false;
  Clock::time_point terminated_at_{};
  bool killed_ = false;
};

constexpr int kPollMs = 50;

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
  Pipe pipe;
  if (!pipe.ok()) {
    run.result.start_error = last_os_error_text();
    return run;
  }
  const StartedProcess started = start_process(program.string(), args, errors, pipe.write_end());
  pipe.close_write();
  if (!started.start_error.empty()) {
    run.result.start_error = started.start_error;
    return run;
  }

  Stopper stopper(started.pid, watch);
  char buffer[4096];
  for (bool open = true; open;) {
    stopper.check();
    pollfd p{pipe.read_end(), POLLIN, 0};
    const int ready = ::poll(&p, 1, kPollMs);
    if (ready <= 0) {
      // Nothing more to read once the child has ended, even if something it started holds
      // the pipe open.
      if (ready == 0 && process_ended(started.pid)) break;
      continue;
    }
    const ssize_t n = ::read(pipe.read_end(), buffer, sizeof buffer);
    if (n > 0) {
      if (!stopper.stopped()) on_output(std::string_view(buffer, static_cast<std::size_t>(n)));
    } else if (n == 0 || errno != EINTR) {
      open = false;
    }
  }
  // The output is closed; the child may still be finishing (or ignoring a stop request).
  while (!process_ended(started.pid)) {
    stopper.check();
    ::poll(nullptr, 0, kPollMs);
  }
  run.result = wait_process(started.pid);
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
