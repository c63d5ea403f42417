/*
 * Prepares the desktop start in one of two ways. It either hands the files to an already running
 * instance and answers 0, or it builds the core and fills the shell's options. Running then opens
 * the window, and end_application ends the process. Any exception in either step prints through
 * fatal and gives exit code 1.
 */
#include "core/app/desktop_app.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "core/app/ending.hpp"
#include "core/app/page_script.hpp"
#include "core/app/startup.hpp"
#include "core/support/log.hpp"

namespace tivra::app {
namespace {

// The Web Inspector is for development: it opens only with TIVRA_INSPECTOR=1.
bool inspector_wanted() {
  // Only the exact text "1" counts; values such as "true" or "yes" leave the inspector off.
  const char* value = std::getenv("TIVRA_INSPECTOR");
  return value != nullptr && std::string_view(value) == "1";
}

int fatal(const std::exception& e) {
  std::fprintf(stderr, "tivra: fatal: %s\n", e.what());
  return 1;
}

}  // namespace

std::variant<int, DesktopStart> prepare_desktop_app(int argc, char** argv,
                                                    const std::vector<std::string>& files) {
  try {
    std::string error;
    auto desktop = shell::create_desktop_shell(argc, argv, error);
    if (!desktop) {
      std::fprintf(stderr, "tivra: cannot create the desktop shell: %s\n", error.c_str());
      return 1;
    }
    // A true answer means another process took the files. With an empty list, its window is only
    // brought to the front.
    if (desktop->hand_over(files)) {
      log_line(files.empty() ? "📨 Tivra is already running: its window comes to the front"
                             : "📨 Tivra is already running: " + std::to_string(files.size()) +
                                   " file(s) handed to its window");
      return 0;
    }
    DesktopStart start;
    // The shell's dialogs are read while `desktop` still owns the shell. After the move on the
    // next line, `desktop` is empty.
    start.core = build_app_core(desktop->dialogs());
    start.shell = std::move(desktop);
    // Files named on the command line wait for the video library page, which the window
    // opens on; files handed over later join them.
    auto offered = start.core.services->offered_files;
    // The files are offered before the window opens, so the page's first take finds them.
    offered->offer(files);

    shell::ShellOptions& options = start.options;
    options.user_script = page_script();
    options.dispatcher = start.core.dispatcher.get();
    options.events = start.core.events;
    options.window_closer = start.core.services->window;
    options.setup = run_setup_step;
    options.inspector = inspector_wanted();
    if (!files.empty()) options.start_path = "/videos";
    // The lambda keeps its own shared pointer to the list, so the list lives as long as the
    // options hold the lambda.
    options.files_handed_over = [offered](std::vector<std::string> paths) {
      log_line("📨 Files handed over by a new start: " + std::to_string(paths.size()));
      offered->offer(paths);
    };
    return start;
  } catch (const std::exception& e) {
    return fatal(e);
  }
}

int run_desktop_app(DesktopStart start) {
  try {
    // end_application never returns, so the shell's exit code is passed straight to it. Only an
    // exception reaches the catch below.
    end_application(start.shell->run(std::move(start.options)));
  } catch (const std::exception& e) {
    return fatal(e);
  }
}

int run_desktop_app(int argc, char** argv, const std::vector<std::string>& files) {
  auto prepared = prepare_desktop_app(argc, argv, files);
  // An exit code from preparing is answered without opening the window.
  if (const int* exit_code = std::get_if<int>(&prepared)) return *exit_code;
  return run_desktop_app(std::get<DesktopStart>(std::move(prepared)));
}

}  // namespace tivra::app
