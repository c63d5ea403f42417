#pragma once

namespace tivra::stream {

// Starts the video stream server on a new detached thread and returns at once. The thread
// prints its start-up lines; a port already in use is reported there and the application
// runs on without video.
void start_server_thread();

}  // namespace tivra::stream
