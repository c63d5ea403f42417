#include <libpq-fe.h>

#include <chrono>
#include <vector>

#include "core/bridge/pg_engine.hpp"
#include "core/bridge/pg_libpq_posix.hpp"
#include "core/bridge/pg_values.hpp"
#include "core/bridge/sql_text.hpp"

namespace tivra::bridge {
namespace {
constexpr std::string_view kEnginePrefix = "error returned from database: ";
// How long after a failed attempt to connect again the next one is made.
constexpr auto kRetryAfter = std::chrono::seconds(1);

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// What one statement text answered, gathered from each of its statements' results.
struct Outcome {
  std::int64_t changed = 0;
  std::int64_t last_id = 0;
};

class PgConnection final : public SqlDatabase {
 public:
  explicit PgConnection(PGconn* conn) : conn_(conn) {}
  ~PgConnection() override { PQfinish(conn_); }
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  Answer execute(std::string_view query, const Json& values) override {
    if (auto up = ready(); !up.ok()) return Failure{up.error()};
    Outcome outcome;
    if (auto ran = run(query, values, nullptr, outcome); !ran.ok()) return Failure{ran.error()};
    return Answer::success(Json::array({outcome.changed, outcome.last_id}));
  }

  Answer select(std::string_view query, const Json& values) override {
    if (auto up = ready(); !up.ok()) return Failure{up.error()};
    Outcome outcome;
    Json rows = Json::array();
    if (auto ran = run(query, values, &rows, outcome); !ran.ok()) return Failure{ran.error()};
    return Answer::success(std::move(rows));
  }

  Answer batch(const std::vector<SqlStatement>& statements) override {
    for (const SqlStatement& statement : statements) {
      if (is_transaction_statement(skip_blank_sql(statement.query))) {
        return Failure{"the statements of a batch cannot begin or end a transaction"};
      }
    }
    if (auto up = ready(); !up.ok()) return Failure{up.error()};
    Outcome ignored;
    if (auto begun = run("BEGIN", Json::array(), nullptr, ignored); !begun.ok()) {
      return Failure{begun.error()};
    }
    Json pairs = Json::array();
    for (const SqlStatement& statement : statements) {
      Outcome outcome;
      if (auto ran = run(statement.query, statement.values, nullptr, outcome); !ran.ok()) {
        roll_back();
        return Failure{ran.error()};
      }
      pairs.push_back(Json::array({outcome.changed, outcome.last_id}));
    }
    if (auto committed = run("COMMIT", Json::array(), nullptr, ignored); !committed.ok()) {
      roll_back();
      return Failure{committed.error()};
    }
    return Answer::success(std::move(pairs));
  }

 private:
  // A connection whose server went away while it was idle is noticed here, before anything
  // is sent, and made again; one that cannot be made answers why.
  Result<void> ready() {
    // Reading what waits never blocks: a server that ended the connection has sent its last
    // words and closed, which the second read finds.
    for (int i = 0; i < 2 && PQstatus(conn_) == CONNECTION_OK; ++i) PQconsumeInput(conn_);
    if (PQstatus(conn_) == CONNECTION_OK) return Result<void>::success();
    // Calls that follow a failed attempt closely answer its failure at once: a page's queued
    // statements must not each wait out the connect time-out.
    const auto now = std::chrono::steady_clock::now();
    if (!last_failure_.empty() && now - last_attempt_ < kRetryAfter) return Failure{last_failure_};
    last_attempt_ = now;
    PQreset(conn_);
    if (PQstatus(conn_) == CONNECTION_OK) {
      last_failure_.clear();
      return Result<void>::success();
    }
    last_failure_ = std::string(kServerUnreachable) + connection_message(conn_);
    last_attempt_ = std::chrono::steady_clock::now();
    return Failure{last_failure_};
  }

  void roll_back() {
    if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
      ResultPtr(PQexec(conn_, "ROLLBACK"), &PQclear);
    }
  }

  // Sends the text: with its values as one statement, without any as one or more statements.
  Result<void> send(std::string_view query, const Json& values) {
    const std::string text(query);
    const std::size_t used = pg_highest_placeholder(text);
    if (used == 0) {
      if (!PQsendQuery(conn_, text.c_str())) return Failure{lost_or_engine(nullptr)};
      return Result<void>::success();
    }
    if (used > values.size()) {
      return Failure{"the statement uses $" + std::to_string(used) + " but only " +
                     std::to_string(values.size()) +
                     (values.size() == 1 ? " value was" : " values were") + " given"};
    }
    std::vector<std::optional<std::string>> texts;
    std::vector<const char*> pointers;
    texts.reserve(used);
    for (std::size_t i = 0; i < used; ++i) texts.push_back(pg_parameter(values[i]));
    for (const auto& t : texts) pointers.push_back(t ? t->c_str() : nullptr);
    if (!PQsendQueryParams(conn_, text.c_str(), static_cast<int>(used), nullptr, pointers.data(),
                           nullptr, nullptr, 0)) {
      return Failure{lost_or_engine(nullptr)};
    }
    return Result<void>::success();
  }

  Result<void> run(std::string_view query, const Json& values, Json* rows, Outcome& outcome) {
    if (auto sent = send(query, values); !sent.ok()) return sent;
    std::optional<std::string> failure;
    // Every result is read, also after a failure, so the connection is ready for the next call.
    while (PGresult* raw = PQgetResult(conn_)) {
      ResultPtr result(raw, &PQclear);
      switch (PQresultStatus(raw)) {
        case PGRES_TUPLES_OK:
          if (!failure) take_rows(raw, rows, outcome);
          break;
        case PGRES_COMMAND_OK:
        case PGRES_EMPTY_QUERY:
          if (!failure) outcome.changed += pg_changed_rows(PQcmdStatus(raw), PQcmdTuples(raw));
          break;
        case PGRES_COPY_IN:
        case PGRES_COPY_OUT:
        case PGRES_COPY_BOTH:
          // The page never copies; a copy would hold the connection, so it is ended.
          if (!failure) failure = std::string(kEnginePrefix) + "COPY is not supported here";
          PQputCopyEnd(conn_, "not supported");
          break;
        default:
          if (!failure) failure = lost_or_engine(raw);
      }
    }
    if (PQstatus(conn_) != CONNECTION_OK && !failure) failure = lost_or_engine(nullptr);
    if (failure) return Failure{std::move(*failure)};
    return Result<void>::success();
  }

  static void take_rows(PGresult* result, Json* rows, Outcome& outcome) {
    const int columns = PQnfields(result);
    const int count = PQntuples(result);
    const std::string_view status = PQcmdStatus(result);
    const std::int64_t changed = pg_changed_rows(status, PQcmdTuples(result));
    outcome.changed += changed;
    // RETURNING of one row whose first value is a whole number gives the last inserted id.
    if (changed > 0 && count == 1 && columns > 0 && is_pg_integer_type(PQftype(result, 0)) &&
        !PQgetisnull(result, 0, 0)) {
      const Json id = pg_cell(PQftype(result, 0), PQgetvalue(result, 0, 0));
      if (id.is_number_integer()) outcome.last_id = id.get<std::int64_t>();
    }
    if (!rows) return;
    for (int r = 0; r < count; ++r) {
      Json row = Json::object();
      for (int c = 0; c < columns; ++c) {
        Json& cell = row[PQfname(result, c)];
        cell = PQgetisnull(result, r, c)
                   ? Json(nullptr)
                   : pg_cell(PQftype(result, c),
                             std::string_view(PQgetvalue(result, r, c),
                                              static_cast<std::size_t>(PQgetlength(result, r, c))));
      }
      rows->push_back(std::move(row));
    }
  }

  // The failure text of a result (or of the connection when none): the server's own message
  // after the engine prefix, or, when the connection is gone, kServerUnreachable and why.
  std::string lost_or_engine(const PGresult* result) const {
    if (PQstatus(conn_) != CONNECTION_OK) {
      return std::string(kServerUnreachable) + connection_message(conn_);
    }
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (primary) return std::string(kEnginePrefix) + primary;
    return std::string(kEnginePrefix) +
           first_line(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
  }

  PGconn* conn_;
  std::string last_failure_;  // of the last attempt to connect again, when it failed
  std::chrono::steady_clock::time_point last_attempt_;
};

}  // namespace

Result<std::unique_ptr<SqlDatabase>> open_postgres(const PgTarget& target) {
  PGconn* conn = connect_blocking(target);
  if (PQstatus(conn) != CONNECTION_OK) {
    std::string error = std::string(kServerUnreachable) + connection_message(conn);
    PQfinish(conn);
    return Failure{std::move(error)};
  }
  return Result<std::unique_ptr<SqlDatabase>>::success(std::make_unique<PgConnection>(conn));
}

}  // namespace tivra::bridge
