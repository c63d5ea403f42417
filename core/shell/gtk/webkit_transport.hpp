#pragma once
#include <string>

namespace tivra::shell::gtk {

// The desktop window's transport script (core/shell/gtk/webkit_transport.js, built in),
// added to every page just before the page script.
const std::string& webkit_transport_script();

}  // namespace tivra::shell::gtk
