#pragma once
#include <functional>

namespace tivra::shell::gtk {

// Runs `fn` on the GTK main thread (at once when already there, else from the main loop).
void run_on_main(std::function<void()> fn);

}  // namespace tivra::shell::gtk
