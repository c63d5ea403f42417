#include "core/app/ending.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "core/media/process.hpp"
#include "core/support/log.hpp"

namespace tivra::app {

void end_application(int exit_code) {
  log_line("🚪 Window closed: ending running FFmpeg processes and the video server");
  media::end_all_children(std::chrono::milliseconds(1000));
  // The web view's processes end when they see this one gone, a playing web process only
  // after taking its media down: they are ended here, so none outlives the window.
  media::end_other_children(std::chrono::milliseconds(300));
  log_line("👋 Tivra ended");
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exit_code);
}

}  // namespace tivra::app
