/* Reference for the start-up benchmark: the least a WebKitGTK window can do — a 1280x800
 * window with a web view that loads a one-line page — reporting its first contentful paint
 * the same way the application's probe does. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char* kProbe =
    "new PerformanceObserver((list) => { for (const e of list.getEntries()) {"
    " if (e.name === 'first-contentful-paint') console.log('TIVRA_FCP ' + (performance.timeOrigin "
    "+ e.startTime)); } })"
    ".observe({ type: 'paint', buffered: true });";

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  webkit_user_content_manager_add_script(
      ucm, webkit_user_script_new(kProbe, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                  WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL));
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(ucm);
  webkit_settings_set_enable_write_console_messages_to_stdout(
      webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), TRUE);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><p>ready</p>",
                            "http://localhost/");
  gtk_main();
  return 0;
}
