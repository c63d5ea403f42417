#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/bridge/pg_engine.hpp"
#include "core/bridge/sql_plugin.hpp"
#include "core/support/unique_fd.hpp"
#include "tests/core/call_support.hpp"

// The SQL bridge on a PostgreSQL server. The tests that need a server run when TIVRA_PG_URL
// names one (scripts/run-tests starts a private one with scripts/pg-test-server); the one that
// restarts it also needs TIVRA_PG_SERVER_DIR, that server's folder.
namespace tivra::bridge {
namespace pg_bridge_test {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class PgBridge : public ::testing::Test {
 protected:
  PgBridge() {
    folder_ = fs::temp_directory_path() / ("tivra-pg-" + std::to_string(::getpid()));
    events_ = hub_->subscribe();
    d_.add_plugin("sql", std::make_shared<SqlPlugin>([this] { return folder_; }, hub_),
                  SqlPlugin::allowed_commands());
    // Each test's tables carry the process number: test processes may share the server.
    table_ = "t" + std::to_string(::getpid());
  }
  ~PgBridge() override {
    if (!db_.empty())
      (void)call(
          "execute",
          {{"db", db_}, {"query", "DROP TABLE IF EXISTS " + table_}, {"values", Json::array()}});
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  // Loads the test server's database; false (the test skipped) when there is none.
  bool load_server() {
    db_ = env("TIVRA_PG_URL");
    if (db_.empty()) return false;
    EXPECT_EQ(ok("load", {{"db", db_}}), db_);
    ok("execute",
       {{"db", db_}, {"query", "DROP TABLE IF EXISTS " + table_}, {"values", Json::array()}});
    return true;
  }

  Answer call(std::string_view command, const Json& args) {
    return call_and_wait(d_, "plugin:sql|" + std::string(command), args.dump());
  }
  Json ok(std::string_view command, const Json& args) {
    Answer a = call(command, args);
    EXPECT_TRUE(a.ok()) << command << " " << args.dump() << ": " << a.error();
    return a.ok() ? a.value() : Json();
  }
  // The statement with "@t" replaced by the test's table name.
  std::string named(std::string query) const {
    for (auto at = query.find("@t"); at != std::string::npos; at = query.find("@t", at)) {
      query.replace(at, 2, table_);
      at += table_.size();
    }
    return query;
  }
  Json execute(const std::string& query, const Json& values = Json::array()) {
    return ok("execute", {{"db", db_}, {"query", named(query)}, {"values", values}});
  }
  Json select(const std::string& query, const Json& values = Json::array()) {
    return ok("select", {{"db", db_}, {"query", named(query)}, {"values", values}});
  }
  Answer fails(std::string_view command, const std::string& query, const Json& values) {
    Answer a = call(command, {{"db", db_}, {"query", named(query)}, {"values", values}});
    EXPECT_FALSE(a.ok()) << query;
    return a;
  }

  // Waits for the next event of that name and answers its payload (null after `timeout`);
  // events of other names are kept for later.
  Json next_event(std::string_view name, std::chrono::milliseconds timeout = 5s) {
    const auto until = Clock::now() + timeout;
    for (;;) {
      for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if ((*it)["event"] == name) {
          Json payload = (*it)["payload"];
          pending_.erase(it);
          return payload;
        }
      }
      if (Clock::now() >= until) break;
      for (const auto& event : events_->wait_take(
               std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()))) {
        pending_.push_back(Json::parse(event.text));
      }
    }
    ADD_FAILURE() << "no " << name << " event within " << timeout.count() << " ms";
    return nullptr;
  }

  // Waits until the bridge's own listening connection listens (it connects in the background,
  // after the connection the statements use; a listener of an earlier test may still be there).
  void wait_for_listener() {
    for (auto until = Clock::now() + 5s; Clock::now() < until; std::this_thread::sleep_for(20ms)) {
      const Json rows = select(
          "SELECT count(*) AS n FROM pg_stat_activity WHERE application_name = 'tivra' AND "
          "query = 'LISTEN tivra_changes' AND backend_start >= (SELECT backend_start FROM "
          "pg_stat_activity WHERE pid = pg_backend_pid())");
      if (!rows.empty() && rows[0]["n"].get<int>() > 0) return;
    }
    ADD_FAILURE() << "the change listener did not start listening";
  }

  fs::path folder_;
  std::string db_;
  std::string table_;
  std::shared_ptr<EventHub> hub_ = std::make_shared<EventHub>();
  std::shared_ptr<EventQueue> events_;
  std::vector<Json> pending_;
  Dispatcher d_;
};

// Runs scripts/pg-test-server `action` on the test server's folder.
bool server(const std::string& action, const std::string& folder) {
  const std::string command =
      "cd '" TIVRA_SOURCE_DIR "' && scripts/pg-test-server " + action + " '" + folder + "'";
  return std::system(command.c_str()) == 0;
}

#define LOAD_SERVER_OR_SKIP() \
  if (!load_server()) GTEST_SKIP() << "TIVRA_PG_URL is not set"

TEST_F(PgBridge, ValuesComeBackWithTheJsonTypesOfTheirColumns) {
  LOAD_SERVER_OR_SKIP();
  execute(
      "CREATE TABLE @t (id text PRIMARY KEY, small int2, n int4, big int8, price numeric, ratio "
      "real, start double precision, hidden boolean, note text, data bytea)");
  execute("INSERT INTO @t VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, '\\x00ff10')",
          Json::parse(R"(["c1", -3, 1, 9223372036854775807, 12.5, 0.25, 2.5, true, "Maç — gol"])"));
  execute("INSERT INTO @t (id, n, hidden) VALUES ($1, $2, $3)", Json::parse(R"(["c2", 0, false])"));
  EXPECT_EQ(select("SELECT * FROM @t ORDER BY id").dump(),
            R"([{"id":"c1","small":-3,"n":1,"big":9223372036854775807,"price":12.5,)"
            R"("ratio":0.25,"start":2.5,"hidden":true,"note":"Maç — gol","data":[0,255,16]},)"
            R"({"id":"c2","small":null,"n":0,"big":null,"price":null,"ratio":null,)"
            R"("start":null,"hidden":false,"note":null,"data":null}])");
  // $k names the k-th value wherever it stands; the server infers each value's type.
  EXPECT_EQ(select("SELECT $2::int + 1 AS a, $1 AS b, $2 || '' AS c, $3::int AS d",
                   Json::parse(R"(["x", 41, null])"))
                .dump(),
            R"([{"a":42,"b":"x","c":"41","d":null}])");
  EXPECT_EQ(select("SELECT count(*) AS n, sum(n) AS total FROM @t").dump(),
            R"([{"n":2,"total":1}])");
}

TEST_F(PgBridge, ExecuteAnswersChangedRowsAndTheIdARowReturns) {
  LOAD_SERVER_OR_SKIP();
  // A text of several statements without values runs whole.
  EXPECT_EQ(
      execute("CREATE TABLE @t (id serial PRIMARY KEY, name text NOT NULL); "
              "INSERT INTO @t (name) VALUES ('a'), ('b'); INSERT INTO @t (name) VALUES ('c')"),
      Json::parse("[3,0]"));
  EXPECT_EQ(execute("INSERT INTO @t (name) VALUES ($1) RETURNING id", {"d"}), Json::parse("[1,4]"));
  EXPECT_EQ(execute("INSERT INTO @t (name) VALUES ($1), ($1) RETURNING id", {"e"}),
            Json::parse("[2,0]"));
  EXPECT_EQ(execute("UPDATE @t SET name = $1 WHERE name = $2", {"z", "none"}),
            Json::parse("[0,0]"));
  EXPECT_EQ(execute("DELETE FROM @t WHERE id > $1", {3}), Json::parse("[3,0]"));
  EXPECT_EQ(execute("SELECT * FROM @t"), Json::parse("[0,0]"));
  // Values beyond those the statement uses are left out, as the file databases do.
  EXPECT_EQ(select("SELECT name FROM @t WHERE id = $1", {2, "unused"}),
            Json::parse(R"([{"name":"b"}])"));

  EXPECT_EQ(fails("execute", "INSERT INTO @t (name) VALUES (NULL)", Json::array()).error(),
            "error returned from database: null value in column \"name\" of relation \"" + table_ +
                "\" violates not-null constraint");
  EXPECT_EQ(fails("select", "SELEC 1", Json::array()).error(),
            "error returned from database: syntax error at or near \"SELEC\"");
  EXPECT_EQ(fails("select", "SELECT $1, $2", {1}).error(),
            "the statement uses $2 but only 1 value was given");
  // A failing text of several statements changes nothing.
  (void)fails("execute", "INSERT INTO @t (name) VALUES ('f'); INSERT INTO @t (name) VALUES (NULL)",
              Json::array());
  EXPECT_EQ(select("SELECT count(*) AS n FROM @t"), Json::parse(R"([{"n":3}])"));
}

TEST_F(PgBridge, ABatchIsOneTransactionRolledBackAtItsFirstFailure) {
  LOAD_SERVER_OR_SKIP();
  execute("CREATE TABLE @t (id text PRIMARY KEY, n int NOT NULL)");
  auto batch = [&](const Json& statements) {
    Json named_statements = statements;
    for (auto& s : named_statements) s["query"] = named(s["query"]);
    return call("batch", {{"db", db_}, {"statements", named_statements}});
  };
  const Answer good = batch(Json::parse(R"j([
    {"query": "INSERT INTO @t VALUES ($1, $2)", "values": ["a", 1]},
    {"query": "INSERT INTO @t VALUES ($1, $2), ($3, $2)", "values": ["b", 2, "c"]},
    {"query": "UPDATE @t SET n = n + 1", "values": []}])j"));
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ(good.value(), Json::parse("[[1,0],[2,0],[3,0]]"));

  const Answer bad = batch(Json::parse(R"j([
    {"query": "DELETE FROM @t WHERE id = $1", "values": ["a"]},
    {"query": "INSERT INTO @t VALUES ($1, $2)", "values": ["b", 9]},
    {"query": "DELETE FROM @t", "values": []}])j"));
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error(),
            "error returned from database: duplicate key value violates unique constraint \"" +
                table_ + "_pkey\"");
  const Answer refused = batch(Json::parse(R"j([
    {"query": "DELETE FROM @t", "values": []}, {"query": " commit", "values": []}])j"));
  EXPECT_EQ(refused.error(), "the statements of a batch cannot begin or end a transaction");
  EXPECT_EQ(select("SELECT id, n FROM @t ORDER BY id").dump(),
            R"([{"id":"a","n":2},{"id":"b","n":3},{"id":"c","n":3}])");
  // The connection is ready for the next statement after the failure.
  EXPECT_EQ(execute("DELETE FROM @t WHERE id = $1", {"c"}), Json::parse("[1,0]"));
}

TEST_F(PgBridge, ANotificationOnTheChannelReachesThePageAsLibraryChanged) {
  LOAD_SERVER_OR_SKIP();
  wait_for_listener();
  const auto sent = Clock::now();
  execute("SELECT pg_notify('tivra_changes', $1)", {R"({"table":"clips","id":"c1","by":"ana"})"});
  EXPECT_EQ(next_event("library-changed"),
            Json::parse(R"({"table":"clips","id":"c1","by":"ana"})"));
  EXPECT_LT(Clock::now() - sent, 1s);
  // A payload that is not JSON arrives as its text; other channels are not heard.
  execute("NOTIFY elsewhere, '{}'; NOTIFY tivra_changes, 'plain'");
  EXPECT_EQ(next_event("library-changed"), "plain");
  // Closing the database ends its listener: nothing more arrives.
  ok("close", {{"db", db_}});
  ok("load", {{"db", db_}});
  wait_for_listener();
  execute("NOTIFY tivra_changes, '1'");
  EXPECT_EQ(next_event("library-changed"), 1);
  EXPECT_TRUE(events_->wait_take(100ms).empty());
}

TEST_F(PgBridge, AfterARestartOfTheServerTheNextCallConnectsAgain) {
  LOAD_SERVER_OR_SKIP();
  const std::string server_dir = env("TIVRA_PG_SERVER_DIR");
  if (server_dir.empty()) GTEST_SKIP() << "TIVRA_PG_SERVER_DIR is not set";
  execute("CREATE TABLE @t (id text PRIMARY KEY)");
  execute("INSERT INTO @t VALUES ($1)", {"before"});
  wait_for_listener();

  ASSERT_TRUE(server("restart", server_dir));
  EXPECT_EQ(execute("INSERT INTO @t VALUES ($1)", {"after"}), Json::parse("[1,0]"));
  EXPECT_EQ(select("SELECT id FROM @t ORDER BY id").dump(), R"([{"id":"after"},{"id":"before"}])");
  // The listener said it lost the server, and that it came back, and hears again.
  const Json lost = next_event("library-connection");
  EXPECT_EQ(lost["state"], "lost");
  EXPECT_TRUE(lost["message"].get<std::string>().starts_with(kServerUnreachable)) << lost;
  EXPECT_EQ(next_event("library-connection")["state"], "restored");
  execute("NOTIFY tivra_changes, '{\"again\":true}'");
  EXPECT_EQ(next_event("library-changed"), Json::parse(R"({"again":true})"));
}

TEST_F(PgBridge, WhileTheServerIsDownCallsAnswerAtOnceAndAfterwardsNothingIsLost) {
  LOAD_SERVER_OR_SKIP();
  const std::string server_dir = env("TIVRA_PG_SERVER_DIR");
  if (server_dir.empty()) GTEST_SKIP() << "TIVRA_PG_SERVER_DIR is not set";
  execute("CREATE TABLE @t (id text PRIMARY KEY)");
  wait_for_listener();
  ASSERT_TRUE(server("halt", server_dir));
  const Json lost = next_event("library-connection");
  EXPECT_EQ(lost["state"], "lost");
  // The first call tries to connect again and says why it cannot; the next ones, so soon
  // after, answer the same at once.
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    const Answer a = fails("execute", "INSERT INTO @t VALUES ($1)", {"while down"});
    EXPECT_TRUE(a.error().starts_with(kServerUnreachable)) << a.error();
    EXPECT_LT(Clock::now() - start, 1s);
  }
  ASSERT_TRUE(server("restart", server_dir));
  EXPECT_EQ(next_event("library-connection")["state"], "restored");
  // The listener tries every second or two, so by now the next call connects again.
  EXPECT_EQ(execute("INSERT INTO @t VALUES ($1)", {"after"}), Json::parse("[1,0]"));
  EXPECT_EQ(select("SELECT id FROM @t"), Json::parse(R"([{"id":"after"}])"));
}

// A port that takes connections and never answers: the server seems to hang.
struct SilentServer {
  UniqueFd fd{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  int port = 0;
  SilentServer() {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        ::listen(fd.get(), 8) != 0 ||
        ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&addr), &size) != 0) {
      ADD_FAILURE() << "no silent server";
    }
    port = ntohs(addr.sin_port);
  }
};

TEST_F(PgBridge, AServerThatDoesNotAnswerIsGivenUpAfterTheTimeoutAndHoldsNothingElseBack) {
  SilentServer silent;
  const std::string db =
      "postgres://tivra@127.0.0.1:" + std::to_string(silent.port) + "/tivra?connect_timeout=2";
  auto promise = std::make_shared<std::promise<Answer>>();
  auto answered = promise->get_future();
  const auto start = Clock::now();
  call_async(d_, "plugin:sql|load", Json{{"db", db}}.dump(),
             [promise](Answer a) { promise->set_value(std::move(a)); });
  // A file database answers meanwhile.
  EXPECT_EQ(ok("load", {{"db", "sqlite:other.db"}}), "sqlite:other.db");
  EXPECT_EQ(
      ok("select",
         {{"db", "sqlite:other.db"}, {"query", "SELECT 1 AS one"}, {"values", Json::array()}}),
      Json::parse(R"([{"one":1}])"));
  EXPECT_LT(Clock::now() - start, 1s);

  ASSERT_EQ(answered.wait_for(6s), std::future_status::ready);
  const Answer a = answered.get();
  EXPECT_LT(Clock::now() - start, 4s);
  ASSERT_FALSE(a.ok());
  EXPECT_TRUE(a.error().starts_with(kServerUnreachable)) << a.error();
  EXPECT_EQ(call("select", {{"db", db}, {"query", "SELECT 1"}, {"values", Json::array()}}).error(),
            "database " + db + " not loaded");
}

TEST_F(PgBridge, ANameWithAPasswordIsRefusedWithoutRepeatingIt) {
  for (const char* db : {"postgres://tivra:s3cret@127.0.0.1:1/tivra",
                         "postgres://tivra@127.0.0.1:1/tivra?password=s3cret"}) {
    const Answer a = call("load", {{"db", db}});
    ASSERT_FALSE(a.ok());
    EXPECT_EQ(a.error(), kPasswordInUrl);
  }
}

}  // namespace pg_bridge_test
}  // namespace tivra::bridge
