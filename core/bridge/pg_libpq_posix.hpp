#pragma once
#include <libpq-fe.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/bridge/pg_url.hpp"

// What the PostgreSQL connection and the change listener share on the client library.
namespace tivra::bridge {

// The parameters of a connection to `target`, as arrays the client library reads.
class ConnectionParameters {
 public:
  explicit ConnectionParameters(const PgTarget& target);
  const char* const* keywords() const { return keywords_.data(); }
  const char* const* values() const { return values_.data(); }

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
  std::vector<const char*> keywords_;
  std::vector<const char*> values_;
};

// Connects, waiting at most the target's connect time-out; the answer may be a failed
// connection (PQstatus), never null. Its notices go nowhere.
PGconn* connect_blocking(const PgTarget& target);

// Makes the connection's notices ("… already exists, skipping") go nowhere instead of stderr.
void silence_notices(PGconn* conn);

// The first line of the connection's last error, trimmed ("server closed the connection
// unexpectedly").
std::string connection_message(const PGconn* conn);

// The first line of a text, without surrounding white space.
std::string first_line(std::string_view text);

}  // namespace tivra::bridge
