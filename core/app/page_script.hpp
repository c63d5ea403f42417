#pragma once
#include <string>

namespace tivra::app {

// The script added to every page before the page's own script. It defines the page's call
// function `window.__TIVRA_IPC__(cmd, args)` (the web view's script message channel in the
// desktop shell; a token-protected fetch to "/ipc" in the development server) and turns the
// page's message box and confirmation box into native dialogs through the dialog bridge.
const std::string& page_script();

}  // namespace tivra::app
