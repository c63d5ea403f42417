#include "core/stream/overflow.hpp"

#include <string_view>
#include <thread>

#include "core/stream/sockets.hpp"

namespace tivra::stream {
namespace {

constexpr std::string_view kBusyAnswer =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=UTF-8\r\n"
    "Content-Length: 20\r\nConnection: close\r\n\r\nToo many connections";
static_assert(std::string_view("Too many connections").size() == 20);

}  // namespace

Overflow::Overflow(MHD_socket listener, unsigned limit) : listener_(listener), limit_(limit) {
  std::thread([this] { run(); }).detach();
}

void Overflow::opened() {
  std::lock_guard lock(mutex_);
  if (++open_ >= limit_) reached_.notify_one();
}

void Overflow::closed() {
  std::lock_guard lock(mutex_);
  if (open_ > 0) --open_;
}

bool Overflow::at_limit() {
  std::lock_guard lock(mutex_);
  return open_ >= limit_;
}

void Overflow::run() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      reached_.wait(lock, [this] { return open_ >= limit_; });
    }
    // While at the limit the library does not watch the listening socket; this thread does,
    // and looks again at the count every so often.
    // The answer fits any socket buffer, so it is sent without waiting.
    if (connection_waiting(listener_, std::chrono::milliseconds(100)) && at_limit()) {
      turn_away(listener_, kBusyAnswer);
    }
  }
}

}  // namespace tivra::stream
