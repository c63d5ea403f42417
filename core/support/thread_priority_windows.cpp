#include <windows.h>

#include "core/support/os_error.hpp"
#include "core/support/thread_priority.hpp"

namespace tivra {
namespace {
thread_local bool lowered = false;
}  // namespace

// Background mode lowers the thread's processor, disk and memory priority together.
std::string lower_this_thread_priority() {
  lowered = true;
  if (::SetThreadPriority(::GetCurrentThread(), THREAD_MODE_BACKGROUND_BEGIN)) return {};
  if (::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_IDLE)) return {};
  return "thread priority: " + last_windows_error_text();
}

bool this_thread_priority_lowered() {
  return lowered;
}

}  // namespace tivra
