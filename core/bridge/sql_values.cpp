/*
 * Moves values between the page's JSON and SQLite statements: bind_values resolves each
 * placeholder to a value number and binds that value through bind_one, and row_object reads the
 * current row of a stepped statement back into a JSON object.
 */
#include "core/bridge/sql_values.hpp"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

namespace tivra::bridge {
namespace {

// The value number a placeholder takes, counted from 1, or 0 when its name is not a number.
std::size_t value_number(const char* name, int index) {
  // SQLite gives a bare "?" no name, so its own parameter index serves as its number.
  if (!name) return static_cast<std::size_t>(index);  // a bare "?"
  std::string_view digits(name);
  if (digits.empty()) return 0;
  digits.remove_prefix(1);  // "$", "?", ":" or "@"
  std::size_t n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be decimal digits: "$3" gives 3, while ":name", "$2x" and a number too
  // large for size_t give 0, and so does "$0".
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return n;
}

int bind_one(sqlite3_stmt* statement, int index, const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return sqlite3_bind_null(statement, index);
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which the default case needs because its
      // text is a local string.
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
    case Json::value_t::boolean:
      return sqlite3_bind_int64(statement, index, value.get<bool>() ? 1 : 0);
    case Json::value_t::number_integer:
      return sqlite3_bind_int64(statement, index, value.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      const auto n = value.get<std::uint64_t>();
      if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return sqlite3_bind_int64(statement, index, static_cast<std::int64_t>(n));
      }
      // Above the int64 range, e.g. 18446744073709551615, the number binds as the nearest double,
      // 1.8446744073709552e19.
      return sqlite3_bind_double(statement, index, static_cast<double>(n));
    }
    case Json::value_t::number_float:
      return sqlite3_bind_double(statement, index, value.get<double>());
    default: {
      // Compact JSON text; invalid UTF-8 is replaced rather than thrown on.
      const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
      return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
  }
}

}  // namespace

Result<void> bind_values(sqlite3_stmt* statement, const Json& values) {
  const int count = sqlite3_bind_parameter_count(statement);
  // SQLite gives a repeated placeholder a single index, so "SELECT $2, $1, $2" has two indexes;
  // with values [10, 20], index 1 ("$2") binds 20 and index 2 ("$1") binds 10.
  for (int index = 1; index <= count; ++index) {
    const char* name = sqlite3_bind_parameter_name(statement, index);
    const std::size_t number = value_number(name, index);
    // A zero can only come from a named placeholder, so `name` is not null here.
    if (number == 0) {
      return Failure{std::string("placeholders must be numbered ($1, $2, ...), not ") + name};
    }
    if (number > values.size()) {
      return Failure{"the statement uses " + std::string(name ? name : "?") + " but only " +
                     std::to_string(values.size()) +
                     (values.size() == 1 ? " value was" : " values were") + " given"};
    }
    if (int rc = bind_one(statement, index, values[number - 1]); rc != SQLITE_OK) {
      return Failure{sqlite3_errstr(rc)};
    }
  }
  return Result<void>::success();
}

Json row_object(sqlite3_stmt* statement) {
  Json row = Json::object();
  const int columns = sqlite3_column_count(statement);
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    // Columns that share a name share one key, and the later column's value replaces the earlier
    // one.
    Json& cell = row[name ? name : ""];
    switch (sqlite3_column_type(statement, i)) {
      case SQLITE_INTEGER:
        cell = static_cast<std::int64_t>(sqlite3_column_int64(statement, i));
        break;
      case SQLITE_FLOAT:
        cell = sqlite3_column_double(statement, i);
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        cell = std::string(text ? text : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
        break;
      }
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, i));
        const int size = sqlite3_column_bytes(statement, i);
        cell = Json::array();
        // An empty blob gives an empty array, and the loop then never reads `bytes`.
        for (int b = 0; b < size; ++b) cell.push_back(static_cast<unsigned>(bytes[b]));
        break;
      }
      default:
        cell = nullptr;
    }
  }
  return row;
}

}  // namespace tivra::bridge
