/*
 * Runs a detached thread that keeps one PostgreSQL connection listening on a channel. Each
 * notification becomes a library-changed event, and the connection's loss and return are reported
 * as connection events. Shared holds the target, the sink, the stop flag and a self-pipe. The
 * owner's destructor sets the flag under the mutex and writes one byte to the pipe, which wakes
 * the thread's poll wherever it waits. After a failure the thread retries every 1.5 seconds; it
 * reports "lost" once per outage and "restored" on the next success.
 */
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/bridge/pg_engine.hpp"
#include "core/bridge/pg_libpq_posix.hpp"
#include "core/support/event_names.hpp"

namespace tivra::bridge {
namespace {
constexpr auto kRetryEvery = std::chrono::milliseconds(1500);
constexpr std::string_view kChannel = "tivra_changes";

// What the listening thread and its owner share; the thread keeps it alive after the owner
// has gone.
struct Shared {
  PgTarget target;
  std::shared_ptr<EventSink> events;
  std::mutex mutex;  // held while emitting, so nothing is emitted once `stopped` is set
  bool stopped = false;
  int wake_read = -1;
  int wake_write = -1;

  // This runs when the last shared_ptr goes, whether the thread's or the listener's, so the pipe
  // stays open while either may still use it.
  ~Shared() {
    if (wake_read >= 0) ::close(wake_read);
    if (wake_write >= 0) ::close(wake_write);
  }

  void emit(std::string_view name, const Json& payload) {
    std::lock_guard lock(mutex);
    if (!stopped) events->emit(name, payload);
  }

  bool stopping() {
    std::lock_guard lock(mutex);
    return stopped;
  }

  // Waits for the socket to have something to read or for `timeout`; false when told to stop.
  bool wait(int socket, int timeout_ms) {
    pollfd fds[2] = {{wake_read, POLLIN, 0}, {socket, POLLIN, 0}};
    // With socket -1 only the wake pipe is polled, which makes this a sleep of timeout_ms that a
    // stop still cuts short.
    const int count = socket >= 0 ? 2 : 1;
    while (::poll(fds, count, timeout_ms) < 0 && errno == EINTR) {
    }
    // The wake byte is never read, so once it is written every later wait returns false at once.
    return (fds[0].revents & POLLIN) == 0 && !stopping();
  }
};

Json connection_event(std::string_view state, std::string message) {
  return Json{{"state", state}, {"message", std::move(message)}};
}

// Forwards the notifications of one connection until it is lost (answers why) or the listener
// stops (answers nullopt).
std::optional<std::string> forward(Shared& shared, PGconn* conn) {
  for (;;) {
    if (!shared.wait(PQsocket(conn), -1)) return std::nullopt;
    // A failed read or a status other than OK means the connection is gone; the answer carries
    // libpq's one-line reason.
    if (!PQconsumeInput(conn) || PQstatus(conn) != CONNECTION_OK) {
      return std::string(kServerUnreachable) + connection_message(conn);
    }
    while (PGnotify* note = PQnotifies(conn)) {
      // Parsing with exceptions off marks text that is not JSON as discarded; that text is then
      // sent as a plain string.
      Json payload = Json::parse(note->extra, nullptr, false);
      if (payload.is_discarded()) payload = std::string(note->extra);
      PQfreemem(note);
      shared.emit(event_names::kLibraryChanged, payload);
    }
  }
}

// Connects and listens; answers the connection or why it failed.
Result<PGconn*> listen_once(const PgTarget& target) {
  PGconn* conn = connect_blocking(target);
  if (PQstatus(conn) == CONNECTION_OK) {
    const std::string statement = "LISTEN " + std::string(kChannel);
    PGresult* result = PQexec(conn, statement.c_str());
    const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    // On success the caller owns the connection and must finish it; every failure path, including
    // a LISTEN that failed, finishes it here.
    if (listening) return Result<PGconn*>::success(conn);
  }
  std::string error = std::string(kServerUnreachable) + connection_message(conn);
  PQfinish(conn);
  return Failure{std::move(error)};
}

void listen_loop(const std::shared_ptr<Shared>& shared) {
  bool lost = false;
  while (!shared->stopping()) {
    auto conn = listen_once(shared->target);
    if (!conn.ok()) {
      // An outage that lasts over several retries emits "lost" only on its first failed attempt.
      if (!lost)
        shared->emit(event_names::kLibraryConnection, connection_event("lost", conn.error()));
      lost = true;
      if (!shared->wait(-1, static_cast<int>(kRetryEvery.count()))) return;
      continue;
    }
    if (lost) {
      shared->emit(event_names::kLibraryConnection,
                   connection_event("restored", "The team server can be reached again."));
      lost = false;
    }
    auto why = forward(*shared, conn.value());
    PQfinish(conn.value());
    // nullopt means the listener was stopped, so the loop ends without reporting a loss.
    if (!why) return;
    shared->emit(event_names::kLibraryConnection, connection_event("lost", std::move(*why)));
    lost = true;
    if (!shared->wait(-1, static_cast<int>(kRetryEvery.count()))) return;
  }
}

class PgChangeListener final : public ChangeListener {
 public:
  explicit PgChangeListener(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {
    // The thread holds its own copy of shared, so it may outlive the listener; detaching means the
    // destructor never waits for it.
    std::thread([shared = shared_] { listen_loop(shared); }).detach();
  }
  ~PgChangeListener() override {
    {
      std::lock_guard lock(shared_->mutex);
      // Setting stopped under the same mutex that emit holds means no emit that starts afterwards
      // reaches the sink.
      shared_->stopped = true;
    }
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(shared_->wake_write, &byte, 1);
  }

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace

std::unique_ptr<ChangeListener> listen_for_changes(const PgTarget& target,
                                                   std::shared_ptr<EventSink> events) {
  auto shared = std::make_shared<Shared>();
  shared->target = target;
  shared->events = std::move(events);
  int fds[2];
  // The non-blocking write end keeps the destructor's write from blocking. If the pipe fails, no
  // thread is started and the answer is null.
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
  shared->wake_read = fds[0];
  shared->wake_write = fds[1];
  return std::make_unique<PgChangeListener>(std::move(shared));
}

}  // namespace tivra::bridge
