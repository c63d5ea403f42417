#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/answer.hpp"

namespace tivra::bridge {

// One statement text of a batch with its values.
struct SqlStatement {
  std::string query;
  Json values;
};

// One open database of the SQL bridge, whatever its engine (SQLite file, PostgreSQL server).
// Not thread-safe: the SQL bridge uses each one from one worker at a time.
class SqlDatabase {
 public:
  virtual ~SqlDatabase() = default;

  // Runs every statement of `query` with the values bound ($1 takes the first). execute
  // answers [rows changed, last inserted id]; select answers the rows of its statements as
  // objects keyed by column name, in column order.
  virtual Answer execute(std::string_view query, const Json& values) = 0;
  virtual Answer select(std::string_view query, const Json& values) = 0;
  // Runs the statements in one transaction of their own and answers one [rows changed, last
  // inserted id] pair per statement. At the first failure everything is rolled back and the
  // answer is that failure's text, as execute gives it. A statement that would begin or end a
  // transaction itself is refused.
  virtual Answer batch(const std::vector<SqlStatement>& statements) = 0;
};

}  // namespace tivra::bridge
