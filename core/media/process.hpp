#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/support/result.hpp"

// Child processes (FFmpeg, ffprobe) behind a handle of their own: what the system gives for a
// child lives in process_posix.cpp (posix_spawn, a pipe, signals), or in a platform file of
// another system, never here.
namespace tivra::media {

// What the child's standard output and error are connected to. Its standard input is always
// empty: FFmpeg reads keyboard commands from it, and the application has no console to give.
enum class Output {
  inherit,  // the application's own standard output and error
  discard,  // captured and dropped
};

struct RunResult {
  // Empty when the process ran to its end; otherwise the operating system's error text for
  // why it could not be started or waited for.
  std::string start_error;
  // The exit code when the process exited on its own.
  std::optional<int> exit_code;
  // The signal that ended it, when it did not exit on its own (0 where there are none).
  int signal = 0;

  bool started() const { return start_error.empty(); }
  bool succeeded() const { return started() && exit_code == 0; }
};

// Starts `program` (a path; never looked up on PATH, never through a shell) with `args` as its
// argument list, waits for it to end and reports how it ended. Descriptors other than the
// three standard streams are not passed on, and signal handling starts from the defaults.
RunResult run_process(const std::string& program, const std::vector<std::string>& args,
                      Output output);

// A child started without waiting for it. It stays among the live children (see
// end_all_children) until wait() has seen it end. Move-only; letting go of it without
// waiting leaves the child running.
class ChildProcess {
 public:
  struct Handle;
  explicit ChildProcess(std::unique_ptr<Handle> handle);
  ChildProcess(ChildProcess&&) noexcept;
  ChildProcess& operator=(ChildProcess&&) noexcept;
  ~ChildProcess();

  // Whether it has ended (it is not reaped yet).
  bool ended() const;
  // Waits for it to end, takes it off the live children and reports how it ended.
  RunResult wait();
  // Asks it to end (SIGTERM), or ends it at once (SIGKILL).
  void stop();
  void kill();

  // What came of reading its standard output (for a child started with `read_output`).
  enum class Read {
    data,     // bytes were appended
    nothing,  // none came within the time given
    ended,    // the output is closed: the child, and whatever it started, has let go of it
  };
  // Waits up to `timeout` for output and appends what came to `out`.
  Read read_output(std::string& out, std::chrono::milliseconds timeout);

 private:
  std::unique_ptr<Handle> handle_;
};

// Starts `program` as run_process does, without waiting. With `read_output` the child's
// standard output comes to this process (ChildProcess::read_output; its standard error follows
// `output`). Fails with the operating system's error text, or with "The application is
// closing: no new process is started." once end_all_children has run.
Result<ChildProcess> start_process(const std::string& program, const std::vector<std::string>& args,
                                   Output output, bool read_output = false);

// Asks every live child to end (SIGTERM), waits up to `grace` for them, then kills the rest.
// Used when the application closes, so no child outlives it; from then on no new child is
// started.
void end_all_children(std::chrono::milliseconds grace);

// The same for the children this process started in other ways (the web view's own processes):
// each is asked to end, and killed once `grace` has gone by. Answers how many there were.
int end_other_children(std::chrono::milliseconds grace);

}  // namespace tivra::media
