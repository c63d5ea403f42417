#include "core/media/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include "core/media/proc_stat.hpp"
#include "core/support/os_error.hpp"
#include "core/support/unique_fd.hpp"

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

// The children started and not yet reaped. A child is taken off before it is reaped, so a
// signal sent under the lock never reaches a process that took over its number.
struct LiveChildren {
  std::mutex mutex;
  std::set<pid_t> pids;
  bool closing = false;  // end_all_children ran: no new child is started
};

void end_children_at_exit();

LiveChildren& live_children() {
  // Never destroyed: threads still running at exit may use it.
  static LiveChildren* children = [] {
    std::atexit(end_children_at_exit);
    return new LiveChildren;
  }();
  return *children;
}

void end_children_at_exit() {
  end_all_children(std::chrono::milliseconds(1000));
}

// Whether a live child has ended (it is not reaped yet).
bool pid_ended(pid_t pid) {
  siginfo_t info{};
  for (;;) {
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0) {
      return info.si_pid == pid;
    }
    if (errno != EINTR) return true;  // not our child (any more)
  }
}

// Waits for `pid` to end without reaping it: it is seen ended but not reaped, so its number
// cannot be taken over before it is off the list of live children.
void wait_unreaped(pid_t pid) {
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    if (errno == EINTR) continue;
    break;
  }
}

}  // namespace

// What the system gives for one child: its process number, and the reading end of its
// standard output when this process reads it.
struct ChildProcess::Handle {
  pid_t pid = -1;
  UniqueFd output;
  bool reaped = false;
};

ChildProcess::ChildProcess(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess::~ChildProcess() = default;

RunResult run_process(const std::string& program, const std::vector<std::string>& args,
                      Output output) {
  auto started = start_process(program, args, output);
  if (!started.ok()) {
    RunResult result;
    result.start_error = started.error();
    return result;
  }
  return started.value().wait();
}

Result<ChildProcess> start_process(const std::string& program, const std::vector<std::string>& args,
                                   Output output, bool read_output) {
  SpawnSetup setup;
  // The child writes its standard output into a pipe this process reads.
  int pipe_ends[2] = {-1, -1};
  if (read_output && ::pipe2(pipe_ends, O_CLOEXEC) != 0) return Failure{last_os_error_text()};
  UniqueFd read_end(pipe_ends[0]);
  UniqueFd write_end(pipe_ends[1]);

  setup.step(
      posix_spawn_file_actions_addopen(setup.actions(), STDIN_FILENO, "/dev/null", O_RDONLY, 0));
  if (output == Output::discard) {
    setup.step(
        posix_spawn_file_actions_addopen(setup.actions(), STDERR_FILENO, "/dev/null", O_WRONLY, 0));
  }
  if (write_end) {
    setup.step(posix_spawn_file_actions_adddup2(setup.actions(), write_end.get(), STDOUT_FILENO));
  } else if (output == Output::discard) {
    setup.step(posix_spawn_file_actions_adddup2(setup.actions(), STDERR_FILENO, STDOUT_FILENO));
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
  if (setup.error()) return Failure{os_error_text(setup.error())};

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  LiveChildren& children = live_children();
  std::lock_guard lock(children.mutex);
  if (children.closing) {
    return Failure{"The application is closing: no new process is started."};
  }
  // glibc reports a failed exec (missing file, a folder, no execute right) here.
  const int spawn_error =
      posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), argv.data(), environ);
  if (spawn_error) return Failure{os_error_text(spawn_error)};
  children.pids.insert(pid);
  auto handle = std::make_unique<ChildProcess::Handle>();
  handle->pid = pid;
  handle->output = std::move(read_end);
  return Result<ChildProcess>::success(ChildProcess(std::move(handle)));
}

bool ChildProcess::ended() const {
  return !handle_ || handle_->reaped || pid_ended(handle_->pid);
}

RunResult ChildProcess::wait() {
  RunResult result;
  if (!handle_ || handle_->reaped) {
    result.start_error = os_error_text(ECHILD);
    return result;
  }
  const pid_t pid = handle_->pid;
  wait_unreaped(pid);
  {
    LiveChildren& children = live_children();
    std::lock_guard lock(children.mutex);
    children.pids.erase(pid);
  }
  handle_->reaped = true;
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

// A child that was waited for is off the live children: its number may belong to another
// process by now, so it is never signalled.
void ChildProcess::stop() {
  if (handle_ && !handle_->reaped) ::kill(handle_->pid, SIGTERM);
}

void ChildProcess::kill() {
  if (handle_ && !handle_->reaped) ::kill(handle_->pid, SIGKILL);
}

ChildProcess::Read ChildProcess::read_output(std::string& out, std::chrono::milliseconds timeout) {
  if (!handle_ || !handle_->output) return Read::ended;
  const int fd = handle_->output.get();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return Read::nothing;
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      return Read::data;
    }
    if (n < 0 && errno == EINTR) continue;
    handle_->output.reset();
    return Read::ended;
  }
}

void end_all_children(std::chrono::milliseconds grace) {
  LiveChildren& children = live_children();
  auto signal_all = [&](int signal) {
    std::lock_guard lock(children.mutex);
    children.closing = true;
    for (pid_t pid : children.pids) ::kill(pid, signal);
    return !children.pids.empty();
  };
  if (!signal_all(SIGTERM)) return;
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(children.mutex);
      bool all_ended = true;
      for (pid_t pid : children.pids) all_ended = all_ended && pid_ended(pid);
      if (all_ended) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  signal_all(SIGKILL);
}

namespace {

// The state of process `pid` as /proc tells it, when it is there.
std::optional<ProcStat> stat_of(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return read_proc_stat(text);
}

// This process's children that still run (an ended one waiting to be reaped does not).
std::vector<pid_t> running_children() {
  const pid_t self = ::getpid();
  std::vector<pid_t> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it("/proc", ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto stat = stat_of(name);
    if (stat && stat->parent == self && stat->state != 'Z') found.push_back(std::stoi(name));
  }
  return found;
}

}  // namespace

int end_other_children(std::chrono::milliseconds grace) {
  const auto children = running_children();
  for (pid_t pid : children) ::kill(pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (!running_children().empty()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      for (pid_t pid : running_children()) ::kill(pid, SIGKILL);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return static_cast<int>(children.size());
}

}  // namespace tivra::media
