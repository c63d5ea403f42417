#pragma once
#include <string>
#include <string_view>

// The PostgreSQL client's password file (~/.pgpass): one "host:port:database:user:password"
// line per server, ":" and "\" inside a field escaped by "\"; lines starting with "#" are
// comments.
namespace tivra::bridge {

struct PgpassEntry {
  std::string host;
  std::string port;
  std::string database;
  std::string user;
  std::string password;
};

// The field as the file writes it: "\" and ":" escaped by "\".
std::string pgpass_escape(std::string_view field);

// The file's text with `entry` in it: the first line for the same host, port, database and
// user is replaced by it in place and any later such line dropped; without one it is added at
// the end. Every other line (comments, blank lines, other servers) stays as it was.
std::string pgpass_with_entry(std::string_view file_text, const PgpassEntry& entry);

}  // namespace tivra::bridge
