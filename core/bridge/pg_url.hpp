#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/support/result.hpp"

namespace tivra::bridge {

// The server, user and database a "postgres://user@host:port/database" name stands for.
struct PgTarget {
  std::string user;
  std::string host;  // empty: the client library's default
  int port = 5432;
  std::string database;
  int connect_timeout = 5;  // seconds; how long connecting may take before it fails
  std::string sslmode;      // empty: the client library's default

  bool operator==(const PgTarget&) const = default;
};

// Whether a database name is a PostgreSQL one (scheme "postgres" or "postgresql").
bool is_postgres_url(std::string_view db);

// Reads "postgres://[user@]host[:port]/database[?connect_timeout=N&sslmode=…]" (user, host and
// database percent-decoded; an IPv6 host in brackets). A name that carries a password is
// refused without repeating it: the password is read from the user's password file, never
// from the name. Any other fault answers "invalid connection url: " and the name.
Result<PgTarget> parse_postgres_url(std::string_view url);

// The name for a target, its parts percent-encoded; parse_postgres_url reads it back.
std::string postgres_url(const PgTarget& target);

// The target as the client library's connection keywords and values (never a password).
std::vector<std::pair<std::string, std::string>> connection_keywords(const PgTarget& target);

// Text of the refusal of a name that carries a password.
inline constexpr std::string_view kPasswordInUrl =
    "The database address must not carry a password: it is read from the password file "
    "(~/.pgpass).";

}  // namespace tivra::bridge
