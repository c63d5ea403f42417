#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "core/bridge/dispatcher.hpp"
#include "core/support/events.hpp"
#include "core/support/serial_worker.hpp"

namespace tivra::bridge {

// The SQL bridge, "plugin:sql|<command>": load, execute, select, batch and close on database
// files in the application's configuration folder ("sqlite:<file name>") and on databases of
// PostgreSQL servers ("postgres://user@host:port/database"). The commands of every database
// file run on one SQL worker thread in the order the calls arrive, so the statements a page
// sends one after another run in that order, off the caller's thread; each server database has
// a worker of its own, so a server that is slow to answer holds back nothing else. While a
// server database is loaded, its changes are announced to the page through `events`
// (pg_engine.hpp: listen_for_changes).
class SqlPlugin final : public Plugin {
 public:
  // The commands the main window may call.
  static std::set<std::string> allowed_commands() {
    return {"load", "execute", "select", "batch", "close"};
  }

  // `config_dir` names the folder the database files live in (answers nullopt when it
  // cannot be known).
  explicit SqlPlugin(std::function<std::optional<std::filesystem::path>()> config_dir,
                     std::shared_ptr<EventSink> events = nullptr);

  void call(std::string_view command, const CallArgs& args, Reply reply) override;

 private:
  struct State;
  // The worker of a database name: the shared one, or the server database's own.
  SerialWorker& worker_for(const std::string& db);

  std::shared_ptr<State> state_;
  SerialWorker worker_;
  std::mutex server_workers_mutex_;
  std::map<std::string, std::unique_ptr<SerialWorker>, std::less<>> server_workers_;
};

}  // namespace tivra::bridge
