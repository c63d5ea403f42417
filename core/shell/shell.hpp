#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/app/identity.hpp"
#include "core/bridge/dialog_provider.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"

// The platform seam: the desktop shell as the rest of the core sees it. No GTK or WebKit
// type appears here; the Linux backend lives in gtk/.
namespace tivra::shell {

struct ShellOptions {
  app::WindowConfig window;
  std::string user_script;                   // added to every page at document start
  bridge::Dispatcher* dispatcher = nullptr;  // answers the page's calls
  std::shared_ptr<bridge::EventHub> events;  // delivered to the page on the main thread
  std::function<void()> setup;               // runs once, after the main window exists
};

class DesktopShell {
 public:
  virtual ~DesktopShell() = default;
  // The shell's native file and message dialogs, modal to the main window once it exists.
  virtual std::shared_ptr<bridge::DialogProvider> dialogs() = 0;
  // Runs the event loop until the main window is closed; answers the process exit code.
  virtual int run(ShellOptions options) = 0;
};

// Creates the shell (connects to the display). On failure answers null and sets `error`.
std::unique_ptr<DesktopShell> create_desktop_shell(int& argc, char**& argv, std::string& error);

}  // namespace tivra::shell
