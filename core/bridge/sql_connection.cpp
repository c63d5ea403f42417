#include "core/bridge/sql_connection.hpp"

#include <system_error>

#include "core/bridge/sql_text.hpp"
#include "core/bridge/sql_values.hpp"
#include "core/support/files.hpp"
#include "core/support/os_error.hpp"

namespace tivra::bridge {
namespace {
constexpr std::string_view kEnginePrefix = "error returned from database: ";
constexpr int kBusyTimeoutMs = 5000;

std::string engine_text(sqlite3* db, int rc) {
  return std::string(kEnginePrefix) + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}
}  // namespace

Result<std::unique_ptr<SqlConnection>> SqlConnection::open(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return Failure{os_error_text(ec)};
  // An empty file where none is yet; an existing one is left untouched.
  if (auto created = files::create_if_missing(file); !created.ok()) return Failure{created.error()};

  sqlite3* db = nullptr;
  // SQLite takes the name as UTF-8 text, whatever the system's own form of paths.
  const std::u8string name = file.u8string();
  int rc = sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Reading the schema refuses a file that is not a database now rather than at the first
    // statement; it changes nothing on disk.
    rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    std::string error = engine_text(db, rc);
    sqlite3_close_v2(db);
    return Failure{std::move(error)};
  }
  return Result<std::unique_ptr<SqlConnection>>::success(
      std::unique_ptr<SqlConnection>(new SqlConnection(db)));
}

SqlConnection::~SqlConnection() {
  sqlite3_close_v2(db_);
}

std::string SqlConnection::engine_error() const {
  return engine_text(db_, SQLITE_ERROR);
}

Json SqlConnection::last_insert_pair(std::int64_t changed) const {
  return Json::array({changed, static_cast<std::int64_t>(sqlite3_last_insert_rowid(db_))});
}

Result<void> SqlConnection::exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Failure{engine_error()};
  }
  return Result<void>::success();
}

void SqlConnection::roll_back() {
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Answer SqlConnection::execute(std::string_view query, const Json& values) {
  std::int64_t changed = 0;
  if (auto ran = run(query, values, nullptr, changed); !ran.ok()) return Failure{ran.error()};
  return Answer::success(last_insert_pair(changed));
}

Answer SqlConnection::batch(const std::vector<SqlStatement>& statements) {
  if (auto begun = exec("BEGIN IMMEDIATE"); !begun.ok()) return Failure{begun.error()};
  Json pairs = Json::array();
  for (const SqlStatement& statement : statements) {
    std::int64_t changed = 0;
    auto ran = run(statement.query, statement.values, nullptr, changed, Transactions::refused);
    if (!ran.ok()) {
      roll_back();
      return Failure{ran.error()};
    }
    pairs.push_back(last_insert_pair(changed));
  }
  if (auto committed = exec("COMMIT"); !committed.ok()) {
    roll_back();
    return Failure{committed.error()};
  }
  return Answer::success(std::move(pairs));
}

Answer SqlConnection::select(std::string_view query, const Json& values) {
  std::int64_t changed = 0;
  Json rows = Json::array();
  if (auto ran = run(query, values, &rows, changed); !ran.ok()) return Failure{ran.error()};
  return Answer::success(std::move(rows));
}

Result<void> SqlConnection::run(std::string_view query, const Json& values, Json* rows,
                                std::int64_t& changed, Transactions transactions) {
  // A text of several statements that holds no transaction statement of its own runs all or
  // nothing: inside a savepoint, which a failure rolls back. A transaction statement met on the
  // way releases the savepoint first, keeping what ran before it, and the rest of the text
  // runs as it stands.
  bool in_savepoint = false;
  auto fail = [&](std::string text) -> Result<void> {
    if (in_savepoint) {
      sqlite3_exec(db_, "ROLLBACK TO tivra_text; RELEASE tivra_text", nullptr, nullptr, nullptr);
    }
    return Failure{std::move(text)};
  };
  const char* next = query.data();
  const char* end = query.data() + query.size();
  bool first = true;
  while (next < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db_, next, static_cast<int>(end - next), 0, &raw, &tail) != SQLITE_OK) {
      return fail(engine_error());
    }
    const std::string_view text(next, static_cast<std::size_t>(tail - next));
    next = tail;
    if (!raw) continue;  // white space or a comment
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, &sqlite3_finalize);
    if (is_transaction_statement(text)) {
      if (transactions == Transactions::refused) {
        return fail("the statements of a batch cannot begin or end a transaction");
      }
      if (in_savepoint) {
        if (auto released = exec("RELEASE tivra_text"); !released.ok()) {
          return fail(released.error());
        }
        in_savepoint = false;
      }
    } else if (first && !skip_blank_sql(std::string_view(tail, end - tail)).empty()) {
      if (auto begun = exec("SAVEPOINT tivra_text"); !begun.ok()) return begun;
      in_savepoint = true;
    }
    first = false;
    if (auto bound = bind_values(raw, values); !bound.ok()) return fail(bound.error());

    const auto total_before = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      if (rows) rows->push_back(row_object(raw));
    }
    if (rc != SQLITE_DONE) {
      std::string error = engine_error();
      statement.reset();  // a statement still running would hold the rollback back
      return fail(std::move(error));
    }
    // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE, so a statement
    // that changed nothing (a SELECT, CREATE TABLE) must not report it again.
    if (sqlite3_total_changes64(db_) != total_before) changed += sqlite3_changes64(db_);
  }
  if (in_savepoint) {
    if (auto released = exec("RELEASE tivra_text"); !released.ok()) return fail(released.error());
  }
  return Result<void>::success();
}

}  // namespace tivra::bridge
