/*
 * Winsock versions of the stream server's socket calls, with the same contract as the POSIX ones:
 * a loopback listener, a poll for a waiting connection, and an answer that ends a connection
 * without waiting. Winsock is started by the first listen_on_loopback, and error texts come from
 * WSAGetLastError through windows_error_text.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "core/stream/sockets.hpp"
#include "core/support/os_error.hpp"

namespace tivra::stream {
namespace {

// Winsock is started once, before the first socket, and stays up for the process's life.
bool winsock_started() {
  // A function-local static runs the lambda once, even when threads race, and keeps its answer;
  // after a failed WSAStartup every later call fails the same way without trying again.
  static const bool started = [] {
    WSADATA data{};
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

std::string last_socket_error_text() {
  return windows_error_text(static_cast<unsigned long>(::WSAGetLastError()));
}

// A socket from WSASocketW starts out blocking, so non-blocking mode is set here after listen; a
// nonzero FIONBIO value turns it on.
bool make_non_blocking(SOCKET socket) {
  u_long on = 1;
  return ::ioctlsocket(socket, FIONBIO, &on) == 0;
}

}  // namespace

Result<MHD_socket> listen_on_loopback(std::uint16_t port) {
  if (!winsock_started()) return Failure{last_socket_error_text()};
  // Not inherited by children; no other socket may take the port while it is ours.
  const SOCKET fd = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                                 WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (fd == INVALID_SOCKET) return Failure{last_socket_error_text()};
  const BOOL on = TRUE;
  ::setsockopt(fd, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(fd, SOMAXCONN) != 0 || !make_non_blocking(fd)) {
    // The error text is read before closesocket, which may set a new WSAGetLastError value.
    std::string error = last_socket_error_text();
    ::closesocket(fd);
    return Failure{std::move(error)};
  }
  return Result<MHD_socket>::success(fd);
}

void close_socket(MHD_socket socket) {
  ::closesocket(socket);
}

bool connection_waiting(MHD_socket listener, std::chrono::milliseconds timeout) {
  // On a listening socket, POLLRDNORM readiness means a connection waits to be accepted.
  WSAPOLLFD waiting{listener, POLLRDNORM, 0};
  return ::WSAPoll(&waiting, 1, static_cast<INT>(timeout.count())) > 0;
}

void turn_away(MHD_socket listener, std::string_view answer) {
  const SOCKET fd = ::accept(listener, nullptr, nullptr);
  if (fd == INVALID_SOCKET) return;  // the library took it, or it is gone
  // Set before the drain so that recv answers at once when nothing more has arrived, ending the
  // loop instead of waiting for the client.
  make_non_blocking(fd);
  char sink[4096];
  while (::recv(fd, sink, sizeof sink, 0) > 0) {
  }
  ::send(fd, answer.data(), static_cast<int>(answer.size()), 0);
  ::shutdown(fd, SD_SEND);
  ::closesocket(fd);
}

}  // namespace tivra::stream
