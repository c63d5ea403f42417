#pragma once
#include <string>

namespace tivra {

// Puts the calling thread, and every process it starts from now on, at the lowest priority the
// system has for background work: the processor only when no one else wants it, the disk
// likewise. Answers an empty text, or what could not be lowered (the thread then runs on as it
// was; the work is only slower to give way).
std::string lower_this_thread_priority();

#ifdef _WIN32
// Whether lower_this_thread_priority ran on the calling thread: a child it starts is then made
// at the lowest priority class (Windows passes no thread's priority on to a new process).
bool this_thread_priority_lowered();
#endif

}  // namespace tivra
