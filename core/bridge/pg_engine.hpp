#pragma once
#include <memory>
#include <string_view>

#include "core/bridge/pg_url.hpp"
#include "core/bridge/sql_database.hpp"
#include "core/support/events.hpp"

// The PostgreSQL side of the SQL bridge (core/bridge/pg_*_posix.cpp on the client library; an
// edition without it answers kTeamLibraryMissing).
namespace tivra::bridge {

inline constexpr std::string_view kTeamLibraryMissing =
    "The team library is not available in this edition yet.";
// The start of the failure text of a call that found the server unreachable or lost it.
inline constexpr std::string_view kServerUnreachable = "The team server cannot be reached: ";

// Connects to the server and database `target` names; the password comes from the user's
// password file (PGPASSFILE, else ~/.pgpass), never from us. Connecting gives up after the
// target's connect time-out. The connection answers as the SQLite one does, and after losing
// its server it answers kServerUnreachable and the reason, then connects again at the next call
// (a call within a second of a failed attempt answers that failure at once, without waiting).
Result<std::unique_ptr<SqlDatabase>> open_postgres(const PgTarget& target);

// Listens on the database's channel "tivra_changes" on a connection of its own, and emits
// each notification's payload (its JSON text parsed; other text as a string) as the event
// "library-changed". When that connection is lost, or cannot be made, it emits
// "library-connection" {"state": "lost", "message"}, then tries again every second or two
// and emits {"state": "restored", "message"} once it listens again. Ends when destroyed,
// without waiting for a connection attempt under way; no event is emitted after that.
class ChangeListener {
 public:
  virtual ~ChangeListener() = default;
};
std::unique_ptr<ChangeListener> listen_for_changes(const PgTarget& target,
                                                   std::shared_ptr<EventSink> events);

}  // namespace tivra::bridge
