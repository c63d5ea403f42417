#pragma once
#include <sqlite3.h>

#include <string>

#include "core/bridge/answer.hpp"

namespace tivra::bridge {

// Binds the page's values to a prepared statement. Placeholders are numbered: $k (also ?k
// and a bare ?) takes the k-th value. A JSON null binds NULL, a string TEXT, a whole number
// an INTEGER (a 64-bit one where it fits, else a REAL), any other number a REAL, a boolean
// 1 or 0, and an array or object its JSON text. Fails with why the values do not fit the
// statement.
// $k is bound by its number, not by where it first appears: the application's fixed rule.
Result<void> bind_values(sqlite3_stmt* statement, const Json& values);

// The current row as a JSON object keyed by the result's column names in column order:
// NULL -> null, INTEGER -> 64-bit whole number, REAL -> number, TEXT -> string,
// BLOB -> array of byte values 0..255.
Json row_object(sqlite3_stmt* statement);

}  // namespace tivra::bridge
