#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/dialog_args.hpp"

namespace tivra::bridge {

// Shows the dialog bridge's dialogs: the desktop shell's native ones, or the development
// server's scripted ones. Each method returns at once and calls `done` exactly once, when
// the dialog closes, on any thread.
class DialogProvider {
 public:
  virtual ~DialogProvider() = default;

  // The chosen paths (one unless `multiple`), or nullopt when the user cancels.
  virtual void open(const FileDialogOptions& options,
                    std::function<void(std::optional<std::vector<std::string>>)> done) = 0;
  // The chosen path, or nullopt when the user cancels.
  virtual void save(const FileDialogOptions& options,
                    std::function<void(std::optional<std::string>)> done) = 0;
  // The answer of the pressed button (see message_buttons), or dismissal_answer.
  virtual void message(const MessageRequest& request, std::function<void(std::string)> done) = 0;
};

}  // namespace tivra::bridge
