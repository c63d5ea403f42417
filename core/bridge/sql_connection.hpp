#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/sql_database.hpp"

namespace tivra::bridge {

// One open SQLite database file. Not thread-safe: the SQL bridge uses it from its one worker.
class SqlConnection final : public SqlDatabase {
 public:
  // Opens the file, creating its folder (with parents) and an empty file when missing; an
  // existing file is opened unchanged. Answers the connection or the failure text.
  static Result<std::unique_ptr<SqlConnection>> open(const std::filesystem::path& file);

  ~SqlConnection() override;
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  // Runs every statement of `query` with the values bound. execute answers [rows changed,
  // last inserted row id]; select answers the rows of its statements as objects.
  Answer execute(std::string_view query, const Json& values) override;
  Answer select(std::string_view query, const Json& values) override;
  // Runs the statements in one transaction of their own (BEGIN IMMEDIATE … COMMIT) and
  // answers one [rows changed, last inserted row id] pair per statement. At the first
  // failure everything is rolled back and the answer is that failure's text, as execute gives
  // it. A statement that would begin or end a transaction itself is refused.
  Answer batch(const std::vector<SqlStatement>& statements) override;

 private:
  // Whether the statements of a text may begin or end a transaction themselves.
  enum class Transactions { allowed, refused };

  explicit SqlConnection(sqlite3* db) : db_(db) {}
  Result<void> run(std::string_view query, const Json& values, Json* rows, std::int64_t& changed,
                   Transactions transactions = Transactions::allowed);
  Result<void> exec(const char* sql);
  // Ends an open transaction without keeping its changes; SQLite may have ended it already.
  void roll_back();
  Json last_insert_pair(std::int64_t changed) const;
  std::string engine_error() const;

  sqlite3* db_;
};

}  // namespace tivra::bridge
