/*
 * Starts the desktop application. It creates the shell, and when another instance is already
 * running it hands the command-line files to that one and returns 0. Otherwise it builds the
 * command dispatcher and a shared queue of offered files, fills the shell options and runs the
 * window until the application ends. Any exception escaping these steps is printed as fatal and
 * gives exit code 1.
 */
#include "core/app/desktop_app.hpp"

#include <cstdio>
#include <exception>

#include "core/app/app_dispatcher.hpp"
#include "core/app/ending.hpp"
#include "core/app/offered_files.hpp"
#include "core/app/page_script.hpp"
#include "core/app/startup.hpp"
#include "core/shell/shell.hpp"
#include "core/support/log.hpp"

namespace tivra::app {

int run_desktop_app(int argc, char** argv, const std::vector<std::string>& files,
                    const std::string& extra_user_script) {
  try {
    std::string error;
    auto desktop = shell::create_desktop_shell(argc, argv, error);
    if (!desktop) {
      std::fprintf(stderr, "tivra: cannot create the desktop shell: %s\n", error.c_str());
      return 1;
    }
    // A true answer means a running instance took the files, so this process ends here with
    // success.
    if (desktop->hand_over(files)) {
      log_line(files.empty() ? "📨 Tivra is already running: its window comes to the front"
                             : "📨 Tivra is already running: " + std::to_string(files.size()) +
                                   " file(s) handed to its window");
      return 0;
    }
    auto dispatcher = build_dispatcher(desktop->dialogs());
    // Files named on the command line wait for the video library page, which the window
    // opens on; files handed over later join them.
    auto offered = std::make_shared<OfferedFiles>();
    // Files are queued before the window runs, so the page finds them once it asks.
    offered->offer(files);
    add_offered_files_command(*dispatcher, offered);

    shell::ShellOptions options;
    // The page script comes first and the extra user script after it, separated by a line feed.
    options.user_script = page_script() + "\n" + extra_user_script;
    options.dispatcher = dispatcher.get();
    options.setup = run_setup_step;
    // With files given, the window opens on the video library page, which takes the offered files.
    if (!files.empty()) options.start_path = "/videos";
    // The callback holds a shared pointer, so the queue lives as long as the shell keeps this
    // callback.
    options.files_handed_over = [offered](std::vector<std::string> paths) {
      log_line("📨 Files handed over by a new start: " + std::to_string(paths.size()));
      offered->offer(paths);
    };
    end_application(desktop->run(std::move(options)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tivra: fatal: %s\n", e.what());
    return 1;
  }
}

}  // namespace tivra::app
