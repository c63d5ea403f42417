#include "core/stream/server.hpp"

#include <thread>

#include "core/stream/stream_url.hpp"
#include "core/support/log.hpp"

namespace tivra::stream {

void start_server_thread() {
  // The request loop arrives with the stream server; until then the thread only announces
  // itself.
  std::thread([] { log_line("🎬 Video server başlatılıyor: " + address_text()); }).detach();
}

}  // namespace tivra::stream
