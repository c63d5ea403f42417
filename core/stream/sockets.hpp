#pragma once
#include <microhttpd.h>

#include <chrono>
#include <cstdint>
#include <string_view>

#include "core/support/result.hpp"

// The stream server's own socket work, as the platform does it (sockets_posix.cpp here). The
// socket type is the HTTP library's: a descriptor here, a SOCKET on Windows.
namespace tivra::stream {

// A listening socket on 127.0.0.1 and `port`, non-blocking (the threads that accept from it
// must never wait in accept); fails with the system's error text.
Result<MHD_socket> listen_on_loopback(std::uint16_t port);

void close_socket(MHD_socket socket);

// Waits up to `timeout` for a connection to wait on `listener`; answers whether one does.
bool connection_waiting(MHD_socket listener, std::chrono::milliseconds timeout);

// Takes one waiting connection off `listener`, sends it `answer` and closes it, all without
// waiting: what the client sent already is read first, so that closing sends an orderly end
// instead of a reset that could drop the answer. Nothing when no connection waits.
void turn_away(MHD_socket listener, std::string_view answer);

}  // namespace tivra::stream
