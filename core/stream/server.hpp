#pragma once

namespace tivra::stream {

// Starts the video stream server on a new detached thread and returns at once. The thread
// prints its start-up lines; a port already in use is reported there and the application
// runs on without video.
void start_server_thread();

// Binds 127.0.0.1 on the stream port (48765 unless TIVRA_STREAM_PORT names another, see
// stream_url.hpp) and starts serving on the HTTP library's threads, connections side by side,
// printing the start-up lines; answers whether it listens. Each call tries anew, so a second
// call while the port is held prints the failure line and answers false.
bool start_stream_server();

// The most connections the server holds at once (at most 2048, fewer when the process may
// open fewer descriptors); past it a new connection is answered 503 and closed at once.
// Raises the process's limit on open descriptors to its hard limit on first use.
unsigned connection_limit();

}  // namespace tivra::stream
