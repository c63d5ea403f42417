#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "core/media/process.hpp"
#include "core/support/arg_quoting.hpp"
#include "core/support/os_error.hpp"
#include "core/support/thread_priority.hpp"
#include "core/support/win32.hpp"

namespace tivra::media {
namespace {

using win32::UniqueHandle;

// The exit code a child stopped or killed from here gets (Windows has no signals).
constexpr UINT kStoppedExitCode = 255;

// The children started and not yet waited for, by their process handles (which keep a process
// number from being taken over while they are open).
struct LiveChildren {
  std::mutex mutex;
  std::set<HANDLE> processes;
  bool closing = false;  // end_all_children ran: no new child is started
  // Every child is in this job, which ends them all when the last handle to it closes: when
  // this process ends, however it ends.
  HANDLE job = nullptr;
};

void end_children_at_exit();

LiveChildren& live_children() {
  // Never destroyed: threads still running at exit may use it.
  static LiveChildren* children = [] {
    auto* made = new LiveChildren;
    made->job = ::CreateJobObjectW(nullptr, nullptr);
    if (made->job) {
      JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
      limits.BasicLimitInformation.LimitFlags =
          JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
      ::SetInformationJobObject(made->job, JobObjectExtendedLimitInformation, &limits,
                                sizeof limits);
    }
    std::atexit(end_children_at_exit);
    return made;
  }();
  return *children;
}

void end_children_at_exit() {
  end_all_children(std::chrono::milliseconds(1000));
}

// The null device, open for `access` and inheritable (it goes into the child's handle list).
UniqueHandle open_null(DWORD access) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return UniqueHandle(::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_EXISTING, 0, nullptr));
}

// An inheritable copy of one of this process's standard handles; the null device when this
// process has none (a program without a console).
UniqueHandle inheritable_standard(DWORD which) {
  const HANDLE own = ::GetStdHandle(which);
  HANDLE copy = nullptr;
  if (own && own != INVALID_HANDLE_VALUE &&
      ::DuplicateHandle(::GetCurrentProcess(), own, ::GetCurrentProcess(), &copy, 0, TRUE,
                        DUPLICATE_SAME_ACCESS)) {
    return UniqueHandle(copy);
  }
  return open_null(GENERIC_WRITE);
}

// The attribute list that names the only handles the child inherits, so that a pipe made for
// one child never leaks into another started at the same time.
class HandleList {
 public:
  explicit HandleList(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    ready_ =
        ::InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
        ::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                    handles_.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  ~HandleList() {
    if (list_) ::DeleteProcThreadAttributeList(list_);
  }
  HandleList(const HandleList&) = delete;
  HandleList& operator=(const HandleList&) = delete;

  bool ready() const { return ready_; }
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

 private:
  std::vector<HANDLE> handles_;
  std::vector<char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool ready_ = false;
};

}  // namespace

// What the system gives for one child: its process handle, and the reading end of its
// standard output when this process reads it.
struct ChildProcess::Handle {
  UniqueHandle process;
  UniqueHandle output;
  bool waited = false;
};

ChildProcess::ChildProcess(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
// Letting go without waiting leaves the child running: its handle stays with the live
// children, so end_all_children still ends it.
ChildProcess::~ChildProcess() {
  if (handle_ && !handle_->waited) (void)handle_->process.release();
}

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
  UniqueHandle read_end;
  UniqueHandle write_end;
  if (read_output) {
    HANDLE r = nullptr;
    HANDLE w = nullptr;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!::CreatePipe(&r, &w, &inheritable, 0)) return Failure{last_windows_error_text()};
    read_end = UniqueHandle(r);
    write_end = UniqueHandle(w);
    // Only the child's end is passed on.
    ::SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
  }
  UniqueHandle input = open_null(GENERIC_READ);
  UniqueHandle errors =
      output == Output::discard ? open_null(GENERIC_WRITE) : inheritable_standard(STD_ERROR_HANDLE);
  UniqueHandle standard_output;
  if (!write_end) {
    standard_output = output == Output::discard ? open_null(GENERIC_WRITE)
                                                : inheritable_standard(STD_OUTPUT_HANDLE);
  }
  const HANDLE out = write_end ? write_end.get() : standard_output.get();
  if (!input || !errors || !out) return Failure{last_windows_error_text()};

  // The same handle may stand for two streams; the list names each once.
  std::vector<HANDLE> inherited{input.get(), out};
  if (errors.get() != out) inherited.push_back(errors.get());
  HandleList list(inherited);
  if (!list.ready()) return Failure{last_windows_error_text()};

  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = out;
  startup.StartupInfo.hStdError = errors.get();
  startup.lpAttributeList = list.get();

  // The program is named exactly (never searched for); the command line is what its C
  // run-time splits back into `args`.
  const std::wstring application = win32::wide(program);
  std::wstring command_line = win32::wide(windows_command_line(program, args));
  DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                EXTENDED_STARTUPINFO_PRESENT;
  if (this_thread_priority_lowered()) flags |= IDLE_PRIORITY_CLASS;

  LiveChildren& children = live_children();
  std::lock_guard lock(children.mutex);
  if (children.closing) {
    return Failure{"The application is closing: no new process is started."};
  }
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags,
                        nullptr, nullptr, &startup.StartupInfo, &info)) {
    return Failure{last_windows_error_text()};
  }
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  // In the job before it runs a single instruction, so nothing it starts escapes it either.
  if (children.job) ::AssignProcessToJobObject(children.job, process.get());
  ::ResumeThread(thread.get());
  children.processes.insert(process.get());

  auto handle = std::make_unique<ChildProcess::Handle>();
  handle->process = std::move(process);
  handle->output = std::move(read_end);
  return Result<ChildProcess>::success(ChildProcess(std::move(handle)));
}

bool ChildProcess::ended() const {
  return !handle_ || handle_->waited ||
         ::WaitForSingleObject(handle_->process.get(), 0) == WAIT_OBJECT_0;
}

RunResult ChildProcess::wait() {
  RunResult result;
  if (!handle_ || handle_->waited) {
    result.start_error = windows_error_text(ERROR_INVALID_HANDLE);
    return result;
  }
  const HANDLE process = handle_->process.get();
  if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0) {
    result.start_error = last_windows_error_text();
    return result;
  }
  DWORD code = 0;
  const bool known = ::GetExitCodeProcess(process, &code);
  {
    LiveChildren& children = live_children();
    std::lock_guard lock(children.mutex);
    children.processes.erase(process);
  }
  handle_->waited = true;
  if (!known) {
    result.start_error = last_windows_error_text();
    return result;
  }
  result.exit_code = static_cast<int>(code);
  return result;
}

// A Windows program without a window has no request to end that it could answer: stopping it
// ends it at once, as killing does.
void ChildProcess::stop() {
  kill();
}

void ChildProcess::kill() {
  if (handle_ && !handle_->waited) ::TerminateProcess(handle_->process.get(), kStoppedExitCode);
}

ChildProcess::Read ChildProcess::read_output(std::string& out, std::chrono::milliseconds timeout) {
  if (!handle_ || !handle_->output) return Read::ended;
  const HANDLE pipe = handle_->output.get();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // An anonymous pipe cannot be waited on: it is looked at until something is there.
  for (;;) {
    DWORD waiting = 0;
    if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr)) {
      handle_->output.reset();  // broken: every writer let go of it
      return Read::ended;
    }
    if (waiting > 0) {
      char buffer[4096];
      DWORD n = 0;
      const DWORD wanted = std::min<DWORD>(waiting, sizeof buffer);
      if (!::ReadFile(pipe, buffer, wanted, &n, nullptr) || n == 0) {
        handle_->output.reset();
        return Read::ended;
      }
      out.append(buffer, n);
      return Read::data;
    }
    if (std::chrono::steady_clock::now() >= deadline) return Read::nothing;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void end_all_children(std::chrono::milliseconds grace) {
  LiveChildren& children = live_children();
  std::vector<HANDLE> running;
  {
    std::lock_guard lock(children.mutex);
    children.closing = true;
    running.assign(children.processes.begin(), children.processes.end());
    for (HANDLE process : running) ::TerminateProcess(process, kStoppedExitCode);
  }
  if (running.empty()) return;
  // Terminating is asynchronous: wait (a while) until they are gone, under the lock so that no
  // handle is closed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (std::chrono::steady_clock::now() < deadline) {
    std::lock_guard lock(children.mutex);
    bool all_ended = true;
    for (HANDLE process : children.processes) {
      all_ended = all_ended && ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    }
    if (all_ended) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The web view's own processes end with its controller, and a child started here is always in
// the job: there are no others to end.
int end_other_children(std::chrono::milliseconds) {
  return 0;
}

}  // namespace tivra::media
