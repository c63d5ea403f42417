#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/identity.hpp"
#include "core/bridge/dialog_provider.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/bridge/window_closer.hpp"

// The shell seam: the desktop shell as the rest of the core sees it. No toolkit or web view
// type appears here. A shell (gtk/ on Linux) hosts the web view in the main window and hands
// over to shared code everything that is not its toolkit's:
// - the pages of the local origin: local_origin.hpp (local_origin_answer, is_own_page);
// - the page's calls: page_calls.hpp (message text in, answer text out on the main thread);
// - the core's events: page_events.hpp (a script to evaluate in the page);
// - the page script (ShellOptions::user_script), after a transport script of its own that
//   defines window.__TIVRA_TRANSPORT__ (see core/app/page_script.js);
// and gives its own native dialogs, single-instance hand-over and main loop.
namespace tivra::shell {

struct ShellOptions {
  app::WindowConfig window;
  std::string user_script;                   // added to every page at document start
  bridge::Dispatcher* dispatcher = nullptr;  // answers the page's calls
  std::shared_ptr<bridge::EventHub> events;  // delivered to the page on the main thread
  std::function<void()> setup;               // runs once, after the main window exists
  std::string start_path = "/";              // the route the window opens on
  bool inspector = false;                    // whether the web view's inspector may open
  // Files handed over by a later start of the application while this one runs (absolute
  // paths); the window has come forward. Runs on the main thread.
  std::function<void(std::vector<std::string>)> files_handed_over;
  // Given how to close the main window for good (the close_window command).
  std::shared_ptr<bridge::WindowCloser> window_closer;
};

class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  // The shell's native file and message dialogs, modal to the main window once it exists.
  virtual std::shared_ptr<bridge::DialogProvider> dialogs() = 0;
  // When the application already runs in another process, hands it `files` (absolute paths;
  // none just brings its window forward) and answers true; this process then has nothing
  // more to do. Answers false when this process is the one that runs the application.
  virtual bool hand_over(const std::vector<std::string>& files) = 0;
  // Runs the event loop until the main window is closed; answers the process exit code.
  virtual int run(ShellOptions options) = 0;
};

// Creates the shell (connects to the display and registers the application with the session,
// so that a later start finds this one). On failure answers null and sets `error`.
std::unique_ptr<DesktopShell> create_desktop_shell(int& argc, char**& argv, std::string& error);

}  // namespace tivra::shell
