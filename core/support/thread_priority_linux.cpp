#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "core/support/os_error.hpp"
#include "core/support/thread_priority.hpp"

namespace tivra {
namespace {

// From linux/ioprio.h, which not every set of headers carries.
constexpr int kIoprioWhoProcess = 1;
constexpr int kIoprioClassIdle = 3;
constexpr int kIoprioClassShift = 13;

}  // namespace

std::string lower_this_thread_priority() {
  // On Linux each of these is an attribute of the thread (0 names the caller), and a process
  // started from the thread inherits it.
  std::string failed;
  const sched_param none{};
  if (::sched_setscheduler(0, SCHED_IDLE, &none) != 0) {
    failed += "scheduling class: " + last_os_error_text() + "; ";
  }
  if (::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19) != 0) {
    failed += "nice value: " + last_os_error_text() + "; ";
  }
  if (::syscall(SYS_ioprio_set, kIoprioWhoProcess, 0, kIoprioClassIdle << kIoprioClassShift) != 0) {
    failed += "disk priority: " + last_os_error_text() + "; ";
  }
  if (!failed.empty()) failed.resize(failed.size() - 2);
  return failed;
}

}  // namespace tivra
