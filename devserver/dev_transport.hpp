#pragma once
#include <string>

namespace tivra::devserver {

// The development server's transport script (devserver/dev_transport.js, built in), injected
// into every page it serves just before the page script.
const std::string& dev_transport_script();

}  // namespace tivra::devserver
