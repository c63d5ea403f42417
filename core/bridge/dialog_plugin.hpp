#pragma once
#include <memory>
#include <set>
#include <string>

#include "core/bridge/chosen_files.hpp"
#include "core/bridge/dialog_provider.hpp"
#include "core/bridge/dispatcher.hpp"

namespace tivra::bridge {

// The dialog bridge, "plugin:dialog|<command>": open, save and message, shown by a provider.
// open answers the chosen path (a list of paths with `multiple`) or null; save the chosen
// path or null; message the pressed button's answer. The paths it answers are remembered in
// `chosen` (when given): those of an open dialog as readable, that of a save dialog as
// writable.
class DialogPlugin final : public Plugin {
 public:
  // The commands the main window may call.
  static std::set<std::string> allowed_commands() { return {"open", "save", "message"}; }

  explicit DialogPlugin(std::shared_ptr<DialogProvider> provider,
                        std::shared_ptr<ChosenFiles> chosen = nullptr)
      : provider_(std::move(provider)), chosen_(std::move(chosen)) {}

  void call(std::string_view command, const CallArgs& args, Reply reply) override;

 private:
  std::shared_ptr<DialogProvider> provider_;
  std::shared_ptr<ChosenFiles> chosen_;
};

}  // namespace tivra::bridge
