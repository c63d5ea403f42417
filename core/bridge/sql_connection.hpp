#pragma once
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/bridge/answer.hpp"

namespace tivra::bridge {

// One open SQLite database file. Not thread-safe: the SQL bridge uses it from its one worker.
class SqlConnection {
 public:
  // Opens the file, creating its folder (with parents) and an empty file when missing; an
  // existing file is opened unchanged. Answers the connection or the failure text.
  static Result<std::unique_ptr<SqlConnection>> open(const std::filesystem::path& file);

  ~SqlConnection();
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  // Runs every statement of `query` with the values bound. execute answers [rows changed,
  // last inserted row id]; select answers the rows of its statements as objects.
  Answer execute(std::string_view query, const Json& values);
  Answer select(std::string_view query, const Json& values);

 private:
  explicit SqlConnection(sqlite3* db) : db_(db) {}
  Result<void> run(std::string_view query, const Json& values, Json* rows, std::int64_t& changed);
  std::string engine_error() const;

  sqlite3* db_;
};

}  // namespace tivra::bridge
