/*
 * Answers the page's window.prompt from the web view's "script-dialog" signal with a modal GTK
 * dialog showing the page's message and an entry prefilled with its default text. The request is
 * referenced and paired with the entry in a heap job that the dialog's "response" handler
 * consumes: it sets the typed text only on OK, closes the request, then frees the job and the
 * dialog.
 */
#include "core/shell/gtk/prompt_dialog.hpp"

#include <string>

#include "core/app/identity.hpp"

namespace tivra::shell::gtk {
namespace {

// Lives from the dialog's creation until its response and owns one reference to the request.
struct PromptJob {
  WebKitScriptDialog* request;
  GtkWidget* entry;
};

void on_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* job = static_cast<PromptJob*>(data);
  if (response == GTK_RESPONSE_OK) {
    webkit_script_dialog_prompt_set_text(job->request, gtk_entry_get_text(GTK_ENTRY(job->entry)));
  }
  // Closed on every response, so the page's prompt call returns after Cancel too.
  webkit_script_dialog_close(job->request);
  webkit_script_dialog_unref(job->request);
  delete job;
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* request, gpointer parent) {
  // Returning FALSE leaves alerts, confirms and any other kind to WebKit's own handling.
  if (webkit_script_dialog_get_dialog_type(request) != WEBKIT_SCRIPT_DIALOG_PROMPT) return FALSE;
  const std::string title(app::kProductName);
  GtkWidget* dialog = gtk_dialog_new_with_buttons(
      title.c_str(), GTK_WINDOW(parent),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), "_Cancel",
      GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_window_set_default_size(GTK_WINDOW(dialog), 400, -1);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  GtkWidget* label = gtk_label_new(webkit_script_dialog_get_message(request));
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  GtkWidget* entry = gtk_entry_new();
  const char* initial = webkit_script_dialog_prompt_get_default_text(request);
  gtk_entry_set_text(GTK_ENTRY(entry), initial ? initial : "");
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), entry, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), box, TRUE, TRUE, 0);

  // Held past this handler's return, since the answer only comes later from the response signal;
  // released in on_response.
  webkit_script_dialog_ref(request);
  auto* job = new PromptJob{request, entry};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), job);
  gtk_widget_show_all(dialog);
  gtk_widget_grab_focus(entry);
  return TRUE;
}

}  // namespace

void handle_prompts(WebKitWebView* view, GtkWindow* parent) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), parent);
}

}  // namespace tivra::shell::gtk
