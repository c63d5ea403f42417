#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bridge/answer.hpp"

// Values between the page's JSON and PostgreSQL's text form, without the client library: what
// the PostgreSQL side of the SQL bridge sends and what its answers are made of.
namespace tivra::bridge {

// The server's type numbers (pg_type.oid) the answers convert by; every other type is text.
namespace pg_type {
inline constexpr unsigned kBool = 16;
inline constexpr unsigned kBytea = 17;
inline constexpr unsigned kInt8 = 20;
inline constexpr unsigned kInt2 = 21;
inline constexpr unsigned kInt4 = 23;
inline constexpr unsigned kOid = 26;
inline constexpr unsigned kFloat4 = 700;
inline constexpr unsigned kFloat8 = 701;
inline constexpr unsigned kNumeric = 1700;
}  // namespace pg_type

// The text a value is sent as (the server infers its type from the statement), or nullopt for
// NULL: a string as it is, a number in decimal, a boolean "true" or "false", an array or object
// its JSON text.
std::optional<std::string> pg_parameter(const Json& value);

// One non-NULL value of an answer, from its text form and its column's type: the integer
// types a whole number, float and numeric a number (a whole numeric that fits 64 bits a whole
// number; NaN and infinities null), bool true or false, bytea an array of byte values 0..255,
// anything else the text.
Json pg_cell(unsigned type, std::string_view text);

// Whether a value of this type is a whole number in the answers.
bool is_pg_integer_type(unsigned type);

// The rows a statement changed, from its command status ("INSERT 0 3", "UPDATE 2") and the
// client library's count: only inserts, updates, deletes and merges change rows.
std::int64_t pg_changed_rows(std::string_view command_status, std::string_view count);

}  // namespace tivra::bridge

namespace tivra::bridge {

// The highest placeholder number ($k) a PostgreSQL statement text uses, 0 when none: $k inside
// string literals, quoted names, comments and dollar-quoted bodies do not count.
std::size_t pg_highest_placeholder(std::string_view sql);

}  // namespace tivra::bridge
