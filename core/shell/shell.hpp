#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app/identity.hpp"
#include "core/bridge/dialog_provider.hpp"
#include "core/bridge/dispatcher.hpp"

// The platform seam: the desktop shell as the rest of the core sees it. No GTK or WebKit
// type appears here; the Linux backend lives in gtk/.
namespace tivra::shell {

struct ShellOptions {
  app::WindowConfig window;
  std::string user_script;                   // added to every page at document start
  bridge::Dispatcher* dispatcher = nullptr;  // answers the page's calls
  std::function<void()> setup;               // runs once, after the main window exists
  std::string start_path = "/";              // the route the window opens on
  // Files handed over by a later start of the application while this one runs (absolute
  // paths); the window has come forward. Runs on the main thread.
  std::function<void(std::vector<std::string>)> files_handed_over;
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
