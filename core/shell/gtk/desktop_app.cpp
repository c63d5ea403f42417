#include "core/app/desktop_app.hpp"

#include <cstdio>
#include <exception>

#include "core/app/app_dispatcher.hpp"
#include "core/app/ending.hpp"
#include "core/app/identity.hpp"
#include "core/app/page_script.hpp"
#include "core/app/startup.hpp"
#include "core/shell/shell.hpp"

namespace tivra::app {

int run_desktop_app(int argc, char** argv, const std::string& extra_user_script,
                    const ExtendDispatcher& extend) {
  try {
    std::string error;
    auto desktop = shell::create_desktop_shell(argc, argv, error);
    if (!desktop) {
      std::fprintf(stderr, "tivra: cannot create the desktop shell: %s\n", error.c_str());
      return 1;
    }
    auto events = std::make_shared<bridge::EventHub>();
    auto dispatcher = build_dispatcher(desktop->dialogs(), events);
    if (extend) extend(*dispatcher, events);

    shell::ShellOptions options;
    options.user_script = page_script() + "\n" + extra_user_script;
    options.dispatcher = dispatcher.get();
    options.events = events;
    options.setup = run_setup_step;
    end_application(desktop->run(std::move(options)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tivra: fatal: %s\n", e.what());
    return 1;
  }
}

}  // namespace tivra::app
