#pragma once
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tivra::shell::gtk {

// Shows the page's input box (window.prompt) as a dialog titled with the product's name
// instead of WebKit's own panel, which is titled with the page's URL. The dialog does not
// block the main loop; OK answers the typed text, Cancel or closing answers null.
void handle_prompts(WebKitWebView* view, GtkWindow* parent);

}  // namespace tivra::shell::gtk
