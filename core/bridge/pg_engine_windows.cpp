#include "core/bridge/pg_engine.hpp"

// This edition has no PostgreSQL client library yet: a team library's name is answered with
// the text that says so, and nothing listens.
namespace tivra::bridge {

Result<std::unique_ptr<SqlDatabase>> open_postgres(const PgTarget&) {
  return Failure{std::string(kTeamLibraryMissing)};
}

std::unique_ptr<ChangeListener> listen_for_changes(const PgTarget&, std::shared_ptr<EventSink>) {
  return nullptr;
}

}  // namespace tivra::bridge
