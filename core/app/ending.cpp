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
  log_line("👋 Tivra ended");
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(exit_code);
}

}  // namespace tivra::app
