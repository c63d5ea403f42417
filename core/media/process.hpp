#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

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
  // The signal that ended it, when it did not exit on its own.
  int signal = 0;

  bool started() const { return start_error.empty(); }
  bool succeeded() const { return started() && exit_code == 0; }
};

// Starts `program` (a path; never looked up on PATH, never through a shell) with `args` as its
// argument list, waits for it to end and reports how it ended. Descriptors other than the
// three standard streams are not passed on, and signal handling starts from the defaults.
RunResult run_process(const std::string& program, const std::vector<std::string>& args,
                      Output output);

// A child started without waiting for it.
struct StartedProcess {
  pid_t pid = -1;
  std::string start_error;  // empty when it started
};

// Starts `program` as run_process does, without waiting. With `stdout_fd` >= 0 the child's
// standard output is that descriptor (its standard error follows `output`). The child stays
// among the live children until wait_process has seen it end.
StartedProcess start_process(const std::string& program, const std::vector<std::string>& args,
                             Output output, int stdout_fd = -1);

// Whether a child started by start_process has ended (it is not reaped yet).
bool process_ended(pid_t pid);

// Waits for a child started by start_process to end, takes it off the live children and
// reports how it ended.
RunResult wait_process(pid_t pid);

// Asks every live child to end (SIGTERM), waits up to `grace` for them, then kills the rest.
// Used when the application closes, so no child outlives it; from then on no new child is
// started (start_process answers a failure text).
void end_all_children(std::chrono::milliseconds grace);

}  // namespace tivra::media
