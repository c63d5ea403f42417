// Values bound to a statement: any list of values is bound or refused with a text, and the row
// read back holds what was bound (null, text, whole number, number, a list or object as its
// JSON text, a boolean as 1 or 0).
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/bridge/args.hpp"
#include "core/bridge/sql_values.hpp"
#include "fuzz/check.hpp"

namespace {

sqlite3* database() {
  static sqlite3* db = [] {
    sqlite3* opened = nullptr;
    sqlite3_open(":memory:", &opened);
    return opened;
  }();
  return db;
}

// What the page gets back for a bound value.
tivra::Json expected(const tivra::Json& value) {
  using tivra::Json;
  switch (value.type()) {
    case Json::value_t::boolean:
      return value.get<bool>() ? 1 : 0;
    case Json::value_t::number_unsigned:
      if (value.get<std::uint64_t>() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<double>(value.get<std::uint64_t>());
      }
      return static_cast<std::int64_t>(value.get<std::uint64_t>());
    case Json::value_t::array:
    case Json::value_t::object:
      return value.dump();
    default:
      return value;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tivra;
  FuzzedDataProvider in(data, size);
  // A SELECT of a few placeholders of the forms SQLite knows, each column named by position.
  // Which value each column takes: the number in its placeholder's name, or for a bare "?"
  // the index SQLite gives it (one past the highest index given so far).
  std::string query = "SELECT 0 AS c";
  std::vector<std::size_t> takes;
  std::map<std::string, std::size_t> named;
  std::size_t highest = 0;
  const int count = in.ConsumeIntegralInRange(0, 5);
  for (int i = 0; i < count; ++i) {
    const std::size_t number = in.ConsumeIntegralInRange(0, 7);
    const char* forms[] = {"$", "?", ":", "@"};
    const bool bare = in.ConsumeBool();
    const std::string form = forms[in.ConsumeIntegralInRange(0, 3)];
    const std::string placeholder = bare ? "?" : form + std::to_string(number);
    if (bare) {
      takes.push_back(++highest);
    } else if (form == "?") {
      highest = std::max(highest, number);
      takes.push_back(number);
    } else {
      if (!named.count(placeholder)) named[placeholder] = ++highest;
      takes.push_back(number);
    }
    query += ", " + placeholder + " AS c" + std::to_string(i);
  }
  const auto args =
      bridge::parse_call_args("{\"values\":" + in.ConsumeRemainingBytesAsString() + "}");
  if (!args.ok() || !args.value().value.at("values").is_array()) return 0;
  const Json& values = args.value().value.at("values");

  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database(), query.c_str(), -1, &raw, nullptr) != SQLITE_OK) return 0;
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, &sqlite3_finalize);
  const Result<void> bound = bridge::bind_values(raw, values);
  if (!bound.ok()) {
    FUZZ_CHECK(!bound.error().empty());
    return 0;
  }
  FUZZ_CHECK(sqlite3_step(raw) == SQLITE_ROW);
  const Json row = bridge::row_object(raw);
  row.dump();
  for (std::size_t i = 0; i < takes.size(); ++i) {
    const Json& cell = row.at("c" + std::to_string(i));
    FUZZ_CHECK(takes[i] >= 1 && takes[i] <= values.size());
    FUZZ_CHECK(cell == expected(values[takes[i] - 1]));
  }
  return 0;
}
