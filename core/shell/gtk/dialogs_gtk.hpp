#pragma once
#include <gtk/gtk.h>

#include <memory>

#include "core/bridge/dialog_provider.hpp"

namespace tivra::shell::gtk {

// The native dialogs of the desktop shell: GtkFileChooserNative for open and save,
// GtkMessageDialog for messages. Each is shown without blocking the main loop (the answer
// comes from its "response" signal) and is modal to the main window once that exists.
// Callable from any thread; the dialogs themselves live on the main thread.
class GtkDialogs final : public bridge::DialogProvider,
                         public std::enable_shared_from_this<GtkDialogs> {
 public:
  // The window the dialogs belong to; main thread only.
  void set_parent(GtkWindow* parent) { parent_ = parent; }

  void open(const bridge::FileDialogOptions& options,
            std::function<void(std::optional<std::vector<std::string>>)> done) override;
  void save(const bridge::FileDialogOptions& options,
            std::function<void(std::optional<std::string>)> done) override;
  void message(const bridge::MessageRequest& request,
               std::function<void(std::string)> done) override;

 private:
  GtkWindow* parent_ = nullptr;
};

}  // namespace tivra::shell::gtk
