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

// The work of one decoded command call; runs on its command's lane.
using Job = std::function<Answer()>;
// Decodes a command's arguments into its work, or fails with the argument error text.
using Decoder = std::function<Result<Job>(const CallArgs&)>;

// Where a command's work runs. Each queued lane has a worker thread of its own, which runs the
// lane's commands one at a time, in arrival order; lanes run beside each other. A lane of its
// own for a kind of command is one more enumerator here, named by those commands' rows in the
// command table.
enum class Lane {
  command,    // the command worker: never the caller's (the window's) thread
  exports,    // the exports, one at a time, so that every other command answers while one runs
  immediate,  // at once, on the caller's thread, never waiting behind a queued lane: quick
              // work only (stopping the running export, a poster's state)
};

// Routes every call to a command or a plugin and answers it exactly once.
class Dispatcher {
 public:
  // Each name reaches one service or command: a name given twice is a fault of the
  // application's set-up, refused at start-up with std::logic_error.
  void add_plugin(std::string service, std::shared_ptr<Plugin> plugin,
                  std::set<std::string> allowed_commands);
  void add_command(std::string name, Lane lane, Decoder decoder);

  void call(std::string_view name, const CallArgs& args, Reply reply);

 private:
  struct PluginEntry {
    std::shared_ptr<Plugin> plugin;
    std::set<std::string> allowed;
  };
  struct CommandEntry {
    Decoder decoder;
    Lane lane = Lane::command;
  };
  std::map<std::string, PluginEntry, std::less<>> plugins_;
  std::map<std::string, CommandEntry, std::less<>> commands_;
  // The worker of each queued lane that has a command.
  std::map<Lane, std::shared_ptr<SerialWorker>> workers_;
};

}  // namespace tivra::bridge
