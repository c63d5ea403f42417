#pragma once
#include <string>

namespace tivra::app {

// The script added to every page before the page's own script, by every front, just after the
// front's transport script (core/app/page_script.js, built in): the page's call function
// `window.__TIVRA_IPC__(cmd, args)`, its event listening and the native message and
// confirmation boxes.
const std::string& page_script();

}  // namespace tivra::app
