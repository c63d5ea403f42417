#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/bridge/answer.hpp"
#include "core/bridge/args.hpp"
#include "core/support/serial_worker.hpp"

namespace tivra::bridge {

// A service reached by "plugin:<service>|<command>" names (the SQL and dialog bridges).
class Plugin {
 public:
  virtual ~Plugin() = default;
  // Called on the caller's thread; answers exactly once, on any thread, never blocking the
  // caller for long.
  virtual void call(std::string_view command, const CallArgs& args, Reply reply) = 0;
};

// The work of one decoded command call; runs on the command worker.
using Job = std::function<Answer()>;
// Decodes a command's arguments into its work, or fails with the argument error text.
using Decoder = std::function<Result<Job>(const CallArgs&)>;

// Routes every call to the command table or a plugin and answers it exactly once.
// Commands of the table run one at a time, in arrival order, on one worker thread.
class Dispatcher {
 public:
  explicit Dispatcher(
      std::shared_ptr<SerialWorker> command_worker = std::make_shared<SerialWorker>());

  void add_plugin(std::string service, std::shared_ptr<Plugin> plugin,
                  std::set<std::string> allowed_commands);
  void add_command(std::string name, Decoder decoder);
  // A command that must not wait behind the running ones (stopping a running export): its
  // work runs at once, on the caller's thread, so it has to be quick.
  void add_immediate_command(std::string name, Decoder decoder);

  void call(std::string_view name, const CallArgs& args, Reply reply);

 private:
  struct PluginEntry {
    std::shared_ptr<Plugin> plugin;
    std::set<std::string> allowed;
  };
  std::shared_ptr<SerialWorker> command_worker_;
  std::map<std::string, PluginEntry, std::less<>> plugins_;
  struct CommandEntry {
    Decoder decoder;
    bool immediate = false;
  };
  std::map<std::string, CommandEntry, std::less<>> commands_;
};

}  // namespace tivra::bridge
