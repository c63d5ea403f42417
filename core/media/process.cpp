#include "core/media/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "core/support/os_error.hpp"

namespace tivra::media {
namespace {

// Owns the spawn attribute and file action objects for one start.
class SpawnSetup {
 public:
  SpawnSetup() {
    error_ = posix_spawn_file_actions_init(&actions_);
    if (error_) return;
    actions_ready_ = true;
    error_ = posix_spawnattr_init(&attr_);
    if (error_) return;
    attr_ready_ = true;
  }
  ~SpawnSetup() {
    if (actions_ready_) posix_spawn_file_actions_destroy(&actions_);
    if (attr_ready_) posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Keeps the first failure; later steps are skipped once one failed.
  void step(int result) {
    if (!error_) error_ = result;
  }
  int error() const { return error_; }
  posix_spawn_file_actions_t* actions() { return &actions_; }
  posix_spawnattr_t* attr() { return &attr_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attr_{};
  bool actions_ready_ = false;
  bool attr_ready_ = false;
  int error_ = 0;
};

}  // namespace

RunResult run_process(const std::string& program, const std::vector<std::string>& args,
                      Output output) {
  RunResult result;
  SpawnSetup setup;

  setup.step(
      posix_spawn_file_actions_addopen(setup.actions(), STDIN_FILENO, "/dev/null", O_RDONLY, 0));
  if (output == Output::discard) {
    setup.step(
        posix_spawn_file_actions_addopen(setup.actions(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0));
    setup.step(posix_spawn_file_actions_adddup2(setup.actions(), STDOUT_FILENO, STDERR_FILENO));
  }
  // Sockets and files the application holds open stay out of the child.
  setup.step(posix_spawn_file_actions_addclosefrom_np(setup.actions(), STDERR_FILENO + 1));

  // Ignored signals (SIGPIPE in the servers) and a blocked mask would otherwise be inherited.
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  setup.step(posix_spawnattr_setsigdefault(setup.attr(), &all));
  setup.step(posix_spawnattr_setsigmask(setup.attr(), &none));
  setup.step(
      posix_spawnattr_setflags(setup.attr(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
  if (setup.error()) {
    result.start_error = os_error_text(setup.error());
    return result;
  }

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  // glibc reports a failed exec (missing file, a folder, no execute right) here.
  const int spawn_error =
      posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  if (spawn_error) {
    result.start_error = os_error_text(spawn_error);
    return result;
  }

  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) break;
    if (errno == EINTR) continue;
    result.start_error = last_os_error_text();
    return result;
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace tivra::media
