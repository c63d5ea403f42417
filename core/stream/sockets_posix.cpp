/*
 * POSIX versions of the stream server's socket calls: a non-blocking listener on the loopback
 * address, a poll for a connection waiting on it, and a way to answer and end one connection
 * without blocking. The descriptor that listen_on_loopback hands back is the one the other calls
 * take.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "core/stream/sockets.hpp"
#include "core/support/os_error.hpp"
#include "core/support/unique_fd.hpp"

namespace tivra::stream {

Result<MHD_socket> listen_on_loopback(std::uint16_t port) {
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd) return Failure{last_os_error_text()};
  const int on = 1;
  ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd.get(), SOMAXCONN) != 0) {
    return Failure{last_os_error_text()};
  }
  return Result<MHD_socket>::success(fd.release());
}

void close_socket(MHD_socket socket) {
  ::close(socket);
}

bool connection_waiting(MHD_socket listener, std::chrono::milliseconds timeout) {
  pollfd waiting{listener, POLLIN, 0};
  // poll answers 0 on timeout and -1 on error, so both give false; only a ready listener gives
  // true.
  return ::poll(&waiting, 1, static_cast<int>(timeout.count())) > 0;
}

void turn_away(MHD_socket listener, std::string_view answer) {
  UniqueFd fd(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!fd) return;  // the library took it, or it is gone
  char sink[4096];
  // MSG_DONTWAIT keeps each recv from waiting: the loop ends at the first call that finds nothing
  // yet, the end of the stream or an error.
  while (::recv(fd.get(), sink, sizeof sink, MSG_DONTWAIT) > 0) {
  }
  ::send(fd.get(), answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  ::shutdown(fd.get(), SHUT_WR);
}

}  // namespace tivra::stream
