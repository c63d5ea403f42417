#include "core/app/startup.hpp"

#include "core/stream/server.hpp"
#include "core/support/log.hpp"

namespace tivra::app {

void run_setup_step() {
  stream::start_server_thread();
  // The application's fixed setup line, Turkish on purpose.
  log_line("✅ Setup tamamlandı: video server ve dialoglar aktif");
}

}  // namespace tivra::app
