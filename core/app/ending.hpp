#pragma once

namespace tivra::app {

// Ends the process once the main window has closed. Every child process still running (an
// FFmpeg run of an export or of thumbnails, then the web view's own processes) is asked to end
// and killed after a short grace period; then the process exits at once, without waiting for the
// command or SQL workers or for the stream server's open connections, whose sockets the system
// closes. Every statement has already been written by then, so nothing is lost. The log says what
// happens.
[[noreturn]] void end_application(int exit_code);

}  // namespace tivra::app
