/*
 * GTK versions of the application's dialogs: opening files, saving a file and showing a message.
 * The public GtkDialogs methods post their work to the main thread, keeping the object alive
 * through shared_from_this. Each dialog's "response" signal goes to a handler with a
 * heap-allocated job holding the callback; the handler moves the callback out, frees the job and
 * the dialog, and only then calls it, so the callback may open a new dialog. Saving wraps the file
 * chooser to add a default extension and asks its own replace question when that extension names
 * an existing file.
 */
#include "core/shell/gtk/dialogs_gtk.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "core/app/identity.hpp"
#include "core/shell/gtk/main_thread.hpp"

namespace tivra::shell::gtk {
namespace {

using bridge::FileDialogOptions;
using bridge::MessageRequest;

using PathsDone = std::function<void(std::optional<std::vector<std::string>>)>;

// Carries the native chooser and the caller's callback from show_file_chooser to on_file_response,
// which deletes it.
struct FileJob {
  GtkFileChooserNative* chooser;
  PathsDone done;
};

void add_filters(GtkFileChooser* chooser, const FileDialogOptions& options) {
  for (const auto& filter : options.filters) {
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, filter.name.c_str());
    for (const auto& ext : filter.extensions) {
      // Each extension becomes a glob pattern through bridge::extension_pattern.
      gtk_file_filter_add_pattern(f, bridge::extension_pattern(ext).c_str());
    }
    gtk_file_chooser_add_filter(chooser, f);  // takes the floating reference
  }
}

// The error_code form makes missing or unreadable paths count as not a directory instead of
// throwing.
bool is_directory(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

// Where the chooser starts: a folder opens there; a file (an absolute path) is preselected;
// saving offers a bare name as the new file's name.
void apply_default_path(GtkFileChooser* chooser, const FileDialogOptions& options, bool saving) {
  if (!options.default_path || options.default_path->empty()) return;
  const std::string& given = *options.default_path;
  const std::filesystem::path path(given);
  // Example: "/home/u/Videos" opens in that folder; "/home/u/Videos/a.mp4" opens in
  // "/home/u/Videos" and preselects the file, or when saving offers "a.mp4"; a bare "clip.mp4"
  // only fills the save name.
  if (is_directory(given)) {
    gtk_file_chooser_set_current_folder(chooser, given.c_str());
    return;
  }
  if (path.is_absolute() && is_directory(path.parent_path().string())) {
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
  }
  if (saving) {
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else if (path.is_absolute()) {
    gtk_file_chooser_set_filename(chooser, given.c_str());
  }
}

void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* job = static_cast<FileJob*>(data);
  std::optional<std::vector<std::string>> paths;
  if (response == GTK_RESPONSE_ACCEPT) {
    paths.emplace();
    // The list and each name in it are newly allocated; every name is copied into the vector
    // before g_free, and the list itself is freed after.
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* n = names; n; n = n->next) {
      paths->push_back(static_cast<char*>(n->data));
      g_free(n->data);
    }
    g_slist_free(names);
  }
  // The callback is moved out before the job is deleted and the chooser released, so it stays
  // valid while it runs.
  auto done = std::move(job->done);
  // Drops the reference from gtk_file_chooser_native_new; a native chooser is an object, not a
  // widget, so it is unreffed rather than destroyed.
  g_object_unref(job->chooser);
  delete job;
  done(std::move(paths));
}

void show_file_chooser(GtkWindow* parent, const FileDialogOptions& options, bool saving,
                       PathsDone done) {
  // Saving takes precedence over the directory option; only an open dialog can select folders.
  const GtkFileChooserAction action = saving              ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* fallback_title = saving              ? "Save File"
                               : options.directory ? "Select Folder"
                                                   : "Open File";
  const std::string title = options.title.value_or(fallback_title);
  GtkFileChooserNative* chooser =
      gtk_file_chooser_native_new(title.c_str(), parent, action, nullptr, nullptr);
  auto* fc = GTK_FILE_CHOOSER(chooser);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
  // Local files only, so every answer is a real file system path.
  gtk_file_chooser_set_local_only(fc, TRUE);
  if (saving) {
    // The chooser asks before overwriting a name it sees; a name changed afterwards is asked about
    // in show_save_chooser.
    gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
    gtk_file_chooser_set_create_folders(fc, TRUE);
  } else {
    // Selecting several files applies only to opening.
    gtk_file_chooser_set_select_multiple(fc, options.multiple);
  }
  add_filters(fc, options);
  apply_default_path(fc, options, saving);
  auto* job = new FileJob{chooser, std::move(done)};
  g_signal_connect(chooser, "response", G_CALLBACK(on_file_response), job);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

using SaveDone = std::function<void(std::optional<std::string>)>;

struct ReplaceJob {
  std::function<void(bool)> done;
};

void on_replace_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* job = static_cast<ReplaceJob*>(data);
  auto done = std::move(job->done);
  delete job;
  gtk_widget_destroy(GTK_WIDGET(dialog));
  // Only "Replace" answers true; "Cancel", Escape or closing the window all give false.
  done(response == GTK_RESPONSE_ACCEPT);
}

// The question the file chooser asks before a typed name replaces a file, for a name the
// chooser did not see (the one with the added extension).
void ask_replace(GtkWindow* parent, const std::string& path, std::function<void(bool)> done) {
  const std::filesystem::path file(path);
  // The file name fills the "%s" placeholder, so a name containing '%' is shown as written.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
      "A file named \u201c%s\u201d already exists.  Do you want to replace it?",
      file.filename().c_str());
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(dialog),
      "The file already exists in \u201c%s\u201d.  Replacing it will overwrite its contents.",
      file.parent_path().filename().c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), std::string(app::kProductName).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "_Replace", GTK_RESPONSE_ACCEPT);
  // Enter chooses "Replace", the same default the chooser's own question uses.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  g_signal_connect(dialog, "response", G_CALLBACK(on_replace_response),
                   new ReplaceJob{std::move(done)});
  gtk_widget_show(dialog);
}

// The save chooser. A name typed without an extension gets the filter's one; when that names
// an existing file, which the chooser could not ask about, the replace question is asked here,
// and "Cancel" opens the chooser again on that name.
void show_save_chooser(GtkWindow* parent, FileDialogOptions options, SaveDone done) {
  auto on_paths = [parent, options,
                   done = std::move(done)](std::optional<std::vector<std::string>> paths) mutable {
    // A cancelled chooser, or one returning no names, answers none.
    if (!paths || paths->empty()) return done(std::nullopt);
    const std::string& typed = paths->front();
    std::string path = bridge::with_default_extension(typed, options.filters);
    std::error_code ec;
    // When no extension was added the chooser already asked about overwriting; when the new name
    // does not exist, or cannot be checked, no question is needed.
    if (path == typed || !std::filesystem::exists(path, ec)) return done(std::move(path));
    ask_replace(
        parent, path,
        [parent, options = std::move(options), path, done = std::move(done)](bool replace) mutable {
          if (replace) return done(path);
          // The full path is absolute, so the reopened chooser starts in its folder with the
          // extended name, e.g. "clip" typed in "/v" reopens on "/v" offering "clip.mp4".
          options.default_path = path;
          show_save_chooser(parent, std::move(options), std::move(done));
        });
  };
  show_file_chooser(parent, options, true, std::move(on_paths));
}

GtkMessageType message_type(const MessageRequest& request) {
  // A missing kind counts as Info, and any kind other than Warning or Error shows as information.
  switch (request.kind.value_or(bridge::MessageKind::Info)) {
    case bridge::MessageKind::Warning:
      return GTK_MESSAGE_WARNING;
    case bridge::MessageKind::Error:
      return GTK_MESSAGE_ERROR;
    default:
      return GTK_MESSAGE_INFO;
  }
}

const char* icon_name(const MessageRequest& request) {
  switch (request.kind.value_or(bridge::MessageKind::Info)) {
    case bridge::MessageKind::Warning:
      return "dialog-warning";
    case bridge::MessageKind::Error:
      return "dialog-error";
    default:
      return "dialog-information";
  }
}

// GTK 3 no longer draws the kind's icon by itself; it goes left of the text.
void add_kind_icon(GtkMessageDialog* dialog, const MessageRequest& request) {
  GtkWidget* text_area = gtk_message_dialog_get_message_area(dialog);
  GtkWidget* row = gtk_widget_get_parent(text_area);
  // The icon needs the box that holds the message area; if GTK lays it out differently, the dialog
  // is shown without one.
  if (!GTK_IS_BOX(row)) return;
  GtkWidget* icon = gtk_image_new_from_icon_name(icon_name(request), GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(icon, GTK_ALIGN_START);
  gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  // Moving the icon to position 0 puts it left of the text.
  gtk_box_reorder_child(GTK_BOX(row), icon, 0);
  gtk_widget_show(icon);
}

// A button text with its mnemonic: "_OK" for the standard buttons; a page's own label is
// shown as written (its underscores doubled so GTK keeps them).
std::string button_text(const bridge::MessageButton& button) {
  // Example: "OK" becomes "_OK", Alt+O; a custom "Save_As" becomes "Save__As" and is shown with
  // its underscore.
  if (!button.custom) return "_" + button.label;
  std::string text;
  for (char c : button.label) {
    if (c == '_') text += '_';
    text += c;
  }
  return text;
}

struct MessageJob {
  std::vector<bridge::MessageButton> buttons;
  // The answer given when the dialog is closed without pressing any button.
  std::string dismissed;
  std::function<void(std::string)> done;
};

void on_message_response(GtkDialog* dialog, gint response, gpointer data) {
  auto* job = static_cast<MessageJob*>(data);
  std::string answer = job->dismissed;
  // Button response ids are their indices; GTK's negative responses such as Escape or closing the
  // window, and any id past the list, give the dismissal answer.
  if (response >= 0 && static_cast<std::size_t>(response) < job->buttons.size()) {
    answer = job->buttons[static_cast<std::size_t>(response)].answer;
  }
  auto done = std::move(job->done);
  delete job;
  gtk_widget_destroy(GTK_WIDGET(dialog));
  done(std::move(answer));
}

void show_message(GtkWindow* parent, const MessageRequest& request,
                  std::function<void(std::string)> done) {
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      message_type(request), GTK_BUTTONS_NONE, "%s", request.message.c_str());
  const std::string title = request.title.value_or(std::string(app::kProductName));
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  // Fixes the width at least 380 pixels and leaves the height to the content.
  gtk_widget_set_size_request(dialog, 380, -1);
  add_kind_icon(GTK_MESSAGE_DIALOG(dialog), request);
  auto* job = new MessageJob{bridge::message_buttons(request), bridge::dismissal_answer(request),
                             std::move(done)};
  for (std::size_t i = 0; i < job->buttons.size(); ++i) {
    // Each button's response id is its index in job->buttons, which on_message_response uses to
    // find its answer.
    gtk_dialog_add_button(GTK_DIALOG(dialog), button_text(job->buttons[i]).c_str(),
                          static_cast<gint>(i));
  }
  // The first button is the default one: Enter presses it.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), 0);
  g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), job);
  gtk_widget_show(dialog);
  // Focus is set after showing the dialog, so Enter or Space presses the first button.
  if (GtkWidget* first = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 0)) {
    gtk_widget_grab_focus(first);
  }
}

}  // namespace

void GtkDialogs::open(const FileDialogOptions& options, PathsDone done) {
  // The options are copied, since the caller's reference need not outlive this call, and
  // shared_from_this keeps the dialogs alive until the posted work runs.
  run_on_main([self = shared_from_this(), options, done = std::move(done)]() mutable {
    show_file_chooser(self->parent_, options, false, std::move(done));
  });
}

void GtkDialogs::save(const FileDialogOptions& options,
                      std::function<void(std::optional<std::string>)> done) {
  run_on_main([self = shared_from_this(), options, done = std::move(done)]() mutable {
    // The same main-thread hand-off as open, for the save chooser and its replace question.
    show_save_chooser(self->parent_, options, std::move(done));
  });
}

void GtkDialogs::message(const MessageRequest& request, std::function<void(std::string)> done) {
  run_on_main([self = shared_from_this(), request, done = std::move(done)]() mutable {
    // The same main-thread hand-off for the message dialog, with the request copied into the
    // posted work.
    show_message(self->parent_, request, std::move(done));
  });
}

}  // namespace tivra::shell::gtk
