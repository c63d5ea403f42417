#pragma once
#include <string>

namespace tivra {

// Puts the calling thread, and every process it starts from now on, at the lowest priority the
// system has for background work: the processor only when no one else wants it, the disk
// likewise. Answers an empty text, or what could not be lowered (the thread then runs on as it
// was; the work is only slower to give way).
std::string lower_this_thread_priority();

}  // namespace tivra
