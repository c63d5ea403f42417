// tivra-devserver: serves the embedded pages and the same dispatcher over loopback HTTP, so
// the UI can be driven by a browser (and by the end-to-end tests) against the real core.
// Development tool only; never installed.
//
// Prints "TIVRA_DEVSERVER_READY http://127.0.0.1:<port>/ token=<token>" when it listens.
// The port is TIVRA_DEVSERVER_PORT when set, else any free one.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "core/app/app_core.hpp"
#include "core/app/startup.hpp"
#include "core/media/job_list.hpp"
#include "core/media/seek_copies.hpp"
#include "core/support/uuid.hpp"
#include "devserver/http_front.hpp"
#include "devserver/offered_files_routes.hpp"
#include "devserver/scripted_dialogs.hpp"
#include "devserver/test_events.hpp"

int main() {
  using namespace tivra;
  std::signal(SIGPIPE, SIG_IGN);
  // A development tool, run beside others on busy machines: its background jobs (fast-seek
  // copies) run at normal priority, so tests and benchmarks do not wait on them.
  media::background_jobs()->configure_lane(std::string(media::kBackgroundLane), {false});
  auto dialogs = std::make_shared<devserver::ScriptedDialogs>();
  // The desktop application's own core; its dialogs are scripted.
  app::AppCore core;
  try {
    core = app::build_app_core(dialogs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tivra-devserver: fatal: %s\n", e.what());
    return 1;
  }

  devserver::FrontOptions options;
  if (const char* port = std::getenv("TIVRA_DEVSERVER_PORT")) {
    options.port = static_cast<std::uint16_t>(std::atoi(port));
  }
  const std::string token = new_uuid_v4();
  options.token = token;
  options.dispatcher = core.dispatcher.get();
  options.events = core.events;
  // No command line here: the end-to-end tests offer files through a test route.
  options.test_routes = devserver::dialog_test_routes(dialogs);
  options.test_routes.merge(devserver::event_test_routes(core.events));
  options.test_routes.merge(devserver::offered_files_test_routes(core.services->offered_files));
  const std::uint16_t port = devserver::start_front(std::move(options));
  if (port == 0) {
    std::fprintf(stderr, "tivra-devserver: cannot listen on 127.0.0.1\n");
    return 1;
  }
  app::run_setup_step();
  std::printf("TIVRA_DEVSERVER_READY http://127.0.0.1:%u/ token=%s\n", port, token.c_str());
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
}
