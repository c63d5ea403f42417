#pragma once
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

}  // namespace tivra::media
