/*
 * Boxes the function on the heap and hands it to the default main context, which calls it once and
 * then deletes the box.
 */
#include "core/shell/gtk/main_thread.hpp"

#include <glib.h>

namespace tivra::shell::gtk {

void run_on_main(std::function<void()> fn) {
  auto* heap = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace tivra::shell::gtk
