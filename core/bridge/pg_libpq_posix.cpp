/*
 * Builds libpq connection parameters from a target, opens a blocking connection whose notices are
 * discarded, and reduces the connection's last error to one trimmed line. ConnectionParameters
 * keeps the keyword and value strings in pairs_, so the pointer arrays it hands out stay valid as
 * long as the object lives.
 */
#include "core/bridge/pg_libpq_posix.hpp"

namespace tivra::bridge {

ConnectionParameters::ConnectionParameters(const PgTarget& target)
    : pairs_(connection_keywords(target)) {
  for (const auto& [keyword, value] : pairs_) {
    keywords_.push_back(keyword.c_str());
    values_.push_back(value.c_str());
  }
  // libpq reads the keyword and value arrays up to a null entry, so each array ends with one.
  keywords_.push_back(nullptr);
  values_.push_back(nullptr);
}

void silence_notices(PGconn* conn) {
  if (conn)
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
}

PGconn* connect_blocking(const PgTarget& target) {
  const ConnectionParameters parameters(target);
  PGconn* conn = PQconnectdbParams(parameters.keywords(), parameters.values(), 0);
  silence_notices(conn);
  return conn;
}

std::string first_line(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\r\n");
  // Text that is empty or all white space gives "", which connection_message replaces with its own
  // text.
  if (start == std::string_view::npos) return "";
  text.remove_prefix(start);
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

std::string connection_message(const PGconn* conn) {
  if (!conn) return "out of memory";
  const std::string line = first_line(PQerrorMessage(conn));
  return line.empty() ? "the connection was lost" : line;
}

}  // namespace tivra::bridge
