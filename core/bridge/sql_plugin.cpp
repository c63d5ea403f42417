/*
 * Routes the SQL bridge's commands onto serial workers and keeps the open databases in a State
 * that each posted job shares. call reads `db`, picks its worker and checks the other arguments on
 * the caller's thread, then posts a job that finds the database in State and answers through the
 * reply. execute, select and batch find only a database that load opened, as a file connection or
 * as a server connection with its change listener; close removes it again.
 */
#include "core/bridge/sql_plugin.hpp"

#include <map>

#include "core/bridge/arg_reader.hpp"
#include "core/bridge/pg_engine.hpp"
#include "core/bridge/sql_connection.hpp"
#include "core/bridge/sql_url.hpp"

namespace tivra::bridge {

struct SqlPlugin::State {
  struct Open {
    std::shared_ptr<SqlDatabase> database;
    std::unique_ptr<ChangeListener> listener;  // a server database's
  };

  std::function<std::optional<std::filesystem::path>()> config_dir;
  std::shared_ptr<EventSink> events;
  // Open databases by their full name ("sqlite:tivra-desk.db"). A name's entry is added,
  // used and removed only on that name's worker; the mutex guards the map itself.
  std::mutex mutex;
  std::map<std::string, Open, std::less<>> open;

  bool is_open(const std::string& db) {
    std::lock_guard lock(mutex);
    return open.contains(db);
  }

  void add(const std::string& db, Open entry) {
    std::lock_guard lock(mutex);
    open.emplace(db, std::move(entry));
  }

  bool remove(const std::string& db) {
    Open entry;
    {
      std::lock_guard lock(mutex);
      auto it = open.find(db);
      if (it == open.end()) return false;
      // Moving the entry out leaves the destruction of the connection and its listener to the
      // local `entry`, which happens at the return.
      entry = std::move(it->second);
      open.erase(it);
    }
    return true;  // closed here, outside the lock
  }

  Answer load(const std::string& db) {
    // A name that is already open answers success again and keeps its first connection; every
    // success answers with the name itself.
    if (is_open(db)) return Answer::success(db);
    if (is_postgres_url(db)) return load_server(db);
    auto file = database_file_name(db);
    if (!file.ok()) return Failure{file.error()};
    auto dir = config_dir();
    if (!dir) {
      return Failure{
          "the configuration folder is unknown: neither XDG_CONFIG_HOME nor HOME is set"};
    }
    // For "sqlite:tivra-desk.db" this opens the configuration folder joined with "tivra-desk.db".
    auto connection = SqlConnection::open(*dir / file.value());
    if (!connection.ok()) return Failure{connection.error()};
    add(db, Open{std::move(connection).value(), nullptr});
    return Answer::success(db);
  }

  Answer load_server(const std::string& db) {
    auto target = parse_postgres_url(db);
    if (!target.ok()) return Failure{target.error()};
    auto connection = open_postgres(target.value());
    if (!connection.ok()) return Failure{connection.error()};
    // The listener is stored in the connection's entry, so removing the name drops both.
    add(db, Open{std::move(connection).value(), listen_for_changes(target.value(), events)});
    return Answer::success(db);
  }

  std::shared_ptr<SqlDatabase> find(const std::string& db) {
    std::lock_guard lock(mutex);
    auto it = open.find(db);
    // A shared copy is answered, so a job's connection stays alive for the whole run even if the
    // entry is removed meanwhile.
    return it == open.end() ? nullptr : it->second.database;
  }

  static Answer not_loaded(const std::string& db) {
    return Answer::failure("database " + db + " not loaded");
  }
};

namespace {
// Reads `statements`: a list of {query: text, values: array}.
bool read_statements(ArgReader& r, std::vector<SqlStatement>& out) {
  Json list;
  if (!r.array("statements", list)) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Json& item = list[i];
    // Indexes count from 0, and the first bad item fails the whole list, e.g. "statement at index
    // 2: missing field `values`".
    const std::string where = "statement at index " + std::to_string(i) + ": ";
    if (!item.is_object()) return r.invalid("statements", where + type_mismatch("object", item));
    auto query = item.find("query");
    if (query == item.end()) return r.invalid("statements", where + "missing field `query`");
    if (!query->is_string()) {
      return r.invalid("statements", where + "`query` " + type_mismatch("string", *query));
    }
    auto values = item.find("values");
    if (values == item.end()) return r.invalid("statements", where + "missing field `values`");
    if (!values->is_array()) {
      return r.invalid("statements", where + "`values` " + type_mismatch("array", *values));
    }
    // `list` is this function's own value, so moving `values` out of it leaves the call's
    // arguments untouched.
    out.push_back(SqlStatement{query->get<std::string>(), std::move(*values)});
  }
  return true;
}

// Runs one command's work on the worker; nothing it throws may end the worker's thread.
void answer_guarded(const Reply& reply, const std::function<Answer()>& work) {
  try {
    // A std::exception from the work becomes a failure answer with its what() text, so the page
    // still gets a reply.
    reply(work());
  } catch (const std::exception& e) {
    reply(Answer::failure(e.what()));
  }
}
}  // namespace

SqlPlugin::SqlPlugin(std::function<std::optional<std::filesystem::path>()> config_dir,
                     std::shared_ptr<EventSink> events)
    : state_(std::make_shared<State>()) {
  state_->config_dir = std::move(config_dir);
  // A missing sink is replaced by DroppedEvents, so later code never has to check `events` for
  // null.
  state_->events = events ? std::move(events) : std::make_shared<DroppedEvents>();
}

SerialWorker& SqlPlugin::worker_for(const std::string& db) {
  // Every non-server name shares worker_. Each server name gets its own worker, made on first use
  // and then kept.
  if (!is_postgres_url(db)) return worker_;
  std::lock_guard lock(server_workers_mutex_);
  auto& worker = server_workers_[db];
  if (!worker) worker = std::make_unique<SerialWorker>();
  return *worker;
}

void SqlPlugin::call(std::string_view command, const CallArgs& args, Reply reply) {
  ArgReader r(command, args);
  std::string db;
  // `db` is read before the command is matched, so any command, even an unknown one, fails first
  // on a missing or non-text `db`.
  if (!r.text("db", db)) return reply(r.failure());
  auto state = state_;
  SerialWorker& worker = worker_for(db);

  if (command == "load") {
    return worker.post(
        [state, db, reply] { answer_guarded(reply, [&] { return state->load(db); }); });
  }
  if (command == "close") {
    return worker.post([state, db, reply] {
      answer_guarded(
          reply, [&] { return state->remove(db) ? Answer::success(true) : State::not_loaded(db); });
    });
  }
  if (command == "execute" || command == "select") {
    std::string query;
    Json values;
    if (!r.text("query", query) || !r.array("values", values)) return reply(r.failure());
    // A bool is captured instead of `command`, whose viewed text need not outlive this call.
    const bool is_select = command == "select";
    return worker.post([state, db, query = std::move(query), values = std::move(values), is_select,
                        reply] {
      answer_guarded(reply, [&] {
        auto connection = state->find(db);
        if (!connection) return State::not_loaded(db);
        return is_select ? connection->select(query, values) : connection->execute(query, values);
      });
    });
  }
  if (command == "batch") {
    std::vector<SqlStatement> statements;
    if (!read_statements(r, statements)) return reply(r.failure());
    return worker.post([state, db, statements = std::move(statements), reply] {
      answer_guarded(reply, [&] {
        auto connection = state->find(db);
        if (!connection) return State::not_loaded(db);
        return connection->batch(statements);
      });
    });
  }
  // E.g. command "drop" answers "Command plugin:sql|drop not found".
  reply(Answer::failure("Command plugin:sql|" + std::string(command) + " not found"));
}

}  // namespace tivra::bridge
