#include "core/stream/overflow.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <string_view>
#include <thread>

#include "core/support/unique_fd.hpp"

namespace tivra::stream {
namespace {

constexpr std::string_view kBusyAnswer =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=UTF-8\r\n"
    "Content-Length: 20\r\nConnection: close\r\n\r\nToo many connections";
static_assert(std::string_view("Too many connections").size() == 20);

// Answers without waiting: the answer fits any socket buffer. What the client sent already is
// read first, so that closing sends an orderly end instead of a reset that could drop the
// answer.
void turn_away(int listener) {
  UniqueFd fd(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!fd) return;  // the library took it, or it is gone
  char sink[4096];
  while (::recv(fd.get(), sink, sizeof sink, MSG_DONTWAIT) > 0) {
  }
  ::send(fd.get(), kBusyAnswer.data(), kBusyAnswer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  ::shutdown(fd.get(), SHUT_WR);
}

}  // namespace

Overflow::Overflow(int listener, unsigned limit) : listener_(listener), limit_(limit) {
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
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 100) > 0 && at_limit()) turn_away(listener_);
  }
}

}  // namespace tivra::stream
