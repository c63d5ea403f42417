// Process entry of the desktop application. Takes no arguments and reads no configuration.

#include <cstdio>
#include <exception>

#include "core/app/identity.hpp"
#include "core/app/page_script.hpp"
#include "core/app/startup.hpp"
#include "core/bridge/commands.hpp"
#include "core/shell/shell.hpp"

int main(int argc, char** argv) {
  using namespace tivra;
  try {
    std::string error;
    auto desktop = shell::create_desktop_shell(argc, argv, error);
    if (!desktop) {
      std::fprintf(stderr, "tivra: cannot create the desktop shell: %s\n", error.c_str());
      return 1;
    }
    bridge::Dispatcher dispatcher;
    bridge::register_app_commands(dispatcher);

    shell::ShellOptions options;
    options.user_script = app::page_script();
    options.dispatcher = &dispatcher;
    options.setup = app::run_setup_step;
    return desktop->run(std::move(options));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tivra: fatal: %s\n", e.what());
    return 1;
  }
}
