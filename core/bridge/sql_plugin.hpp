#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/bridge/dispatcher.hpp"
#include "core/support/serial_worker.hpp"

namespace tivra::bridge {

// The SQL bridge, "plugin:sql|<command>": load, execute, select, batch and close on database
// files in the application's configuration folder. Every command runs on one SQL worker thread in
// the order the calls arrive, so the statements a page sends one after another run in that
// order, off the caller's thread.
class SqlPlugin final : public Plugin {
 public:
  // The commands the main window may call.
  static std::set<std::string> allowed_commands() {
    return {"load", "execute", "select", "batch", "close"};
  }

  // `config_dir` names the folder the database files live in (answers nullopt when it
  // cannot be known).
  explicit SqlPlugin(std::function<std::optional<std::filesystem::path>()> config_dir);

  void call(std::string_view command, const CallArgs& args, Reply reply) override;

 private:
  struct State;
  std::shared_ptr<State> state_;
  SerialWorker worker_;
};

}  // namespace tivra::bridge
