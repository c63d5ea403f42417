/*
 * Drives the sql plugin through a Dispatcher with JSON requests named "plugin:sql|<command>" and
 * checks both the answers and the files on disk. The SqlBridge fixture gives each test a fresh
 * temporary root. It registers a SqlPlugin whose folder callback points two missing directory
 * levels below that root. Its helpers build the db/query/values arguments, wait for the Answer and
 * expect success or failure. Commands depend on order: load opens a named database, and only then
 * do execute, select, batch and close work on it; before load or after close they answer that it
 * is not loaded. The last test sends calls without waiting, to show they are answered in order on
 * another thread.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/sql_plugin.hpp"
#include "core/support/path_text.hpp"
#include "tests/core/call_support.hpp"

namespace tivra::bridge {
namespace {
namespace fs = std::filesystem;

// Every test uses this connection name; the part after "sqlite:" is the file looked up inside
// folder_, as the first test shows with folder_ / "tivra-desk.db".
constexpr const char* kDb = "sqlite:tivra-desk.db";

// Reads the file as raw bytes so a test can compare its contents before and after a load, byte for
// byte.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SqlBridge : public ::testing::Test {
 protected:
  SqlBridge() {
    // The process id and test name give every test its own folder, so parallel runs and separate
    // tests never share files.
    root_ = fs::temp_directory_path() /
            ("tivra-sql-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes anything left behind by an earlier run whose destructor could not
    // delete the folder.
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Two missing levels above the application's folder: both must be created.
    folder_ = root_ / "home" / ".config" / "com.tivra.tivra-desk";
    // The plugin gets a callback, not a path: the lambda captures this and reads folder_ when
    // called, and folder_ has been set just above.
    d_.add_plugin("sql", std::make_shared<SqlPlugin>([this] { return folder_; }),
                  SqlPlugin::allowed_commands());
  }
  // The database stays open until the dispatcher goes, after this: Windows keeps an open file
  // from being deleted, so what cannot be removed yet stays in the temporary folder.
  ~SqlBridge() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(root_, ec);
  }

  // Sends one command under its full "plugin:sql|<command>" name, with the arguments serialized to
  // JSON text, and blocks until the answer arrives.
  Answer call(std::string_view command, const Json& args) {
    return call_and_wait(d_, "plugin:sql|" + std::string(command), args.dump());
  }
  Json ok(std::string_view command, const Json& args) {
    Answer a = call(command, args);
    // The message carries the command, arguments and error, so a failing case inside a loop can be
    // identified; the value is still returned and the test goes on.
    EXPECT_TRUE(a.ok()) << command << " " << args.dump() << ": " << a.error();
    return a.value();
  }
  Json execute(const std::string& query, const Json& values = Json::array()) {
    return ok("execute", {{"db", kDb}, {"query", query}, {"values", values}});
  }
  Json select(const std::string& query, const Json& values = Json::array()) {
    return ok("select", {{"db", kDb}, {"query", query}, {"values", values}});
  }
  // Expects a failure and returns the Answer, so the caller can compare its error text.
  Answer fails(std::string_view command, const std::string& query, const Json& values) {
    Answer a = call(command, {{"db", kDb}, {"query", query}, {"values", values}});
    EXPECT_FALSE(a.ok()) << query;
    return a;
  }

  fs::path root_, folder_;
  // Declared after the paths, so the paths are built first; it is destroyed only after the
  // destructor body has tried to remove root_.
  Dispatcher d_;
};

TEST_F(SqlBridge, FirstLoadCreatesTheFolderAndAnEmptyFileAndLaterLoadsLeaveIt) {
  // The parent (.config) must not exist yet, so the load below is shown to create both missing
  // levels.
  ASSERT_FALSE(fs::exists(folder_.parent_path()));
  // A successful load answers with the very name it was given.
  EXPECT_EQ(ok("load", {{"db", kDb}}), kDb);
  const fs::path file = folder_ / "tivra-desk.db";
  ASSERT_TRUE(fs::is_regular_file(file));
  // The new file is empty; SQLite treats a zero-length file as an empty database.
  EXPECT_EQ(fs::file_size(file), 0u);

  execute("CREATE TABLE projects (id TEXT PRIMARY KEY, name TEXT NOT NULL)");
  execute("INSERT INTO projects (id, name) VALUES ($1, $2)", {"p1", "Final"});
  // The bytes are taken after writing; comparing them after a second load shows that reloading a
  // loaded name neither recreates nor rewrites the file.
  const std::string bytes = read_file(file);
  EXPECT_EQ(ok("load", {{"db", kDb}}), kDb);
  EXPECT_EQ(read_file(file), bytes);
  // The row written before the second load is still readable, so the connection kept working.
  EXPECT_EQ(select("SELECT name FROM projects"), Json::parse(R"([{"name":"Final"}])"));
}

TEST_F(SqlBridge, AnExistingDatabaseIsOpenedUnchanged) {
  fs::create_directories(folder_);
  const fs::path file = folder_ / "tivra-desk.db";
  sqlite3* db = nullptr;
  // The database is built directly through the SQLite C API, outside the plugin, so the load below
  // meets a file it did not create.
  ASSERT_EQ(sqlite3_open(path_utf8(file).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(
          db, "CREATE TABLE clips (id TEXT, note TEXT); INSERT INTO clips VALUES ('c1', 'kept');",
          nullptr, nullptr, nullptr),
      SQLITE_OK);
  // Closing before the load ensures the captured bytes and modification time are final.
  sqlite3_close(db);
  const std::string before = read_file(file);
  const auto mtime = fs::last_write_time(file);

  ok("load", {{"db", kDb}});
  EXPECT_EQ(select("SELECT * FROM clips"), Json::parse(R"([{"id":"c1","note":"kept"}])"));
  EXPECT_EQ(read_file(file), before);
  // The modification time matches too, so opening and selecting left the file untouched.
  EXPECT_EQ(fs::last_write_time(file), mtime);
}

TEST_F(SqlBridge, AFileThatIsNotADatabaseIsRefusedAtLoadAndKept) {
  fs::create_directories(folder_);
  const fs::path file = folder_ / "tivra-desk.db";
  std::ofstream(file) << "these are not the bytes of a database, but they are long enough";
  const std::string before = read_file(file);
  Answer a = call("load", {{"db", kDb}});
  EXPECT_FALSE(a.ok());
  // Engine failures come back as the engine's message behind the prefix "error returned from
  // database: ".
  EXPECT_EQ(a.error(), "error returned from database: file is not a database");
  EXPECT_EQ(read_file(file), before);
  // A failed load leaves the name unloaded, so a later select is refused rather than run.
  EXPECT_EQ(call("select", {{"db", kDb}, {"query", "SELECT 1"}, {"values", Json::array()}}).error(),
            "database sqlite:tivra-desk.db not loaded");
}

TEST_F(SqlBridge, RefusesNamesThatAreNotSqliteFileNamesInTheApplicationFolder) {
  // Only the level above the application folder exists, so the checks below can tell whether a
  // refused name created the folder or a file beside it.
  fs::create_directories(root_ / "home" / ".config");
  // Refused are: a missing or differently cased "sqlite:" scheme, another scheme, an empty, "." or
  // ".." name, and any name containing a slash or backslash.
  for (const char* name :
       {"tivra-desk.db", "postgres:tivra-desk.db", "SQLITE:tivra-desk.db", "sqlite:", "sqlite:.",
        "sqlite:..", "sqlite:../escaped.db", "sqlite:../../escaped.db", "sqlite:/tmp/escaped.db",
        "sqlite:sub/escaped.db", "sqlite:..\\escaped.db", "sqlite://escaped.db"}) {
    Answer a = call("load", {{"db", name}});
    EXPECT_FALSE(a.ok()) << name;
    EXPECT_EQ(a.error(), std::string("invalid connection url: ") + name);
  }
  // No refused name created the application folder or a file outside it.
  EXPECT_FALSE(fs::exists(folder_));
  EXPECT_FALSE(fs::exists(root_ / "home" / ".config" / "escaped.db"));
  EXPECT_FALSE(fs::exists(root_ / "home" / "escaped.db"));
  // A plain name other than the application's own is a file beside it.
  EXPECT_EQ(ok("load", {{"db", "sqlite:other.db"}}), "sqlite:other.db");
  EXPECT_TRUE(fs::exists(folder_ / "other.db"));
}

TEST_F(SqlBridge, StatementsAndCloseNeedALoadedName) {
  const std::string not_loaded = "database sqlite:tivra-desk.db not loaded";
  // Before any load, every command except load answers the same not-loaded text and creates no
  // folder.
  EXPECT_EQ(fails("execute", "CREATE TABLE t (a)", Json::array()).error(), not_loaded);
  EXPECT_EQ(fails("select", "SELECT 1", Json::array()).error(), not_loaded);
  EXPECT_EQ(call("close", {{"db", kDb}}).error(), not_loaded);
  EXPECT_FALSE(fs::exists(folder_));

  ok("load", {{"db", kDb}});
  // A successful close answers true.
  EXPECT_EQ(ok("close", {{"db", kDb}}), true);
  // After close the name is unloaded again, so a second close fails just like the first one did.
  EXPECT_EQ(fails("select", "SELECT 1", Json::array()).error(), not_loaded);
  EXPECT_EQ(call("close", {{"db", kDb}}).error(), not_loaded);
  // Loading again opens the same file with what was stored.
  ok("load", {{"db", kDb}});
  EXPECT_EQ(select("SELECT 1 AS one"), Json::parse(R"([{"one":1}])"));
}

TEST_F(SqlBridge, ArgumentsAreReadWithTheBridgeTexts) {
  struct Case {
    const char* command;
    Json args;
    const char* error;
  } cases[] = {
      {"load", Json::object(), "command load missing required key db"},
      {"load",
       {{"db", 7}},
       "invalid args `db` for command `load`: type must be string, but is number 7"},
      {"execute",
       {{"db", kDb}, {"values", Json::array()}},
       "command execute missing required key query"},
      {"select",
       {{"db", kDb}, {"query", "SELECT 1"}},
       "command select missing required key values"},
      {"execute",
       {{"db", kDb}, {"query", "SELECT 1"}, {"values", "a"}},
       "invalid args `values` for command `execute`: type must be array, but is string"},
  };
  // Missing keys give "command X missing required key K". A wrong type gives "invalid args `K` for
  // command `X`: ..." with the JSON type, and the value too for a number.
  for (const auto& c : cases) EXPECT_EQ(call(c.command, c.args).error(), c.error) << c.args.dump();
}

TEST_F(SqlBridge, BindsPlaceholdersByNumberAndMapsStorageClassesInColumnOrder) {
  ok("load", {{"db", kDb}});
  execute(
      "CREATE TABLE clips (id TEXT PRIMARY KEY, clip_type_id INTEGER NOT NULL, start REAL NOT "
      "NULL, end REAL NOT NULL, note TEXT, data BLOB)");
  // $2 before $1, and $1 twice: the numbers name the values, not the order of appearance.
  execute("INSERT INTO clips (note, id, clip_type_id, start, end) VALUES ($4, $1, $2, $3, $2 + $3)",
          Json::parse(R"(["c1", 1, 2.5, null])"));
  // 9223372036854775807 is the largest signed 64-bit integer and must return exactly. The UTF-8
  // note checks text, and the blob X'00FF10' comes back as the byte array [0,255,16].
  execute(
      "INSERT INTO clips (id, clip_type_id, start, end, note, data) VALUES ($1, $2, $3, $4, $5, "
      "X'00FF10')",
      Json::parse(R"(["c2", 9223372036854775807, 3, 4, "Maç — gol"])"));

  const Json rows =
      select("SELECT id, clip_type_id, start, end, note, data FROM clips ORDER BY id");
  // Comparing dump() text also checks key order: each row lists its columns in SELECT order. c2's
  // 3 and 4 were bound as integers but come back as 3.0 and 4.0 from REAL columns.
  EXPECT_EQ(rows.dump(),
            R"([{"id":"c1","clip_type_id":1,"start":2.5,"end":3.5,"note":null,"data":null},)"
            R"({"id":"c2","clip_type_id":9223372036854775807,"start":3.0,"end":4.0,)"
            R"("note":"Maç — gol","data":[0,255,16]}])");
  // Whole numbers in an INTEGER column come back as whole numbers that compare equal to 1.
  EXPECT_TRUE(rows[0]["clip_type_id"].is_number_integer());

  // 9007199254740993 is 2^53 + 1 and survives only if bound as an integer, not a double.
  // 18446744073709551615 exceeds a signed 64-bit integer and returns as a double. Booleans bind as
  // integers 1 and 0, and ?N works like $N. An array is bound as its JSON text. With duplicate
  // column names the last one wins. An embedded NUL stays in the text, while length() stops at it
  // and gives 1.
  struct Case {
    const char* query;
    Json values;
    const char* row;
  } cases[] = {
      {"SELECT $1 AS a, $2 AS b", Json::parse(R"([9007199254740993, -9223372036854775808])"),
       R"({"a":9007199254740993,"b":-9223372036854775808})"},
      {"SELECT $1 AS big", Json::parse("[18446744073709551615]"),
       R"({"big":1.8446744073709552e+19})"},
      {"SELECT $1 AS yes, $2 AS no, typeof($1) AS t", Json::parse("[true, false]"),
       R"({"yes":1,"no":0,"t":"integer"})"},
      {"SELECT ?2 AS second, ?1 AS first", Json::parse(R"(["x", "y"])"),
       R"({"second":"y","first":"x"})"},
      {"SELECT $1 AS list", Json::parse(R"([[1, "a"]])"), R"({"list":"[1,\"a\"]"})"},
      {"SELECT 1 AS id, 2 AS id", Json::array(), R"({"id":2})"},
      {"SELECT $1 AS text, length($1) AS n", Json::parse(R"(["a\u0000b"])"),
       R"({"text":"a\u0000b","n":1})"},
  };
  for (const auto& c : cases) {
    const Json got = select(c.query, c.values);
    ASSERT_EQ(got.size(), 1u) << c.query;
    EXPECT_EQ(got[0].dump(), c.row) << c.query;
  }
  // A select matching nothing answers an empty array.
  EXPECT_EQ(select("SELECT * FROM clips WHERE id = $1", {"none"}), Json::array());
}

TEST_F(SqlBridge, ExecuteAnswersRowsChangedAndTheLastInsertedRowId) {
  ok("load", {{"db", kDb}});
  // Each answer is [rows changed, last inserted rowid]: a CREATE changes nothing, and no row
  // exists yet, so [0, 0].
  EXPECT_EQ(execute("CREATE TABLE clip_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)"),
            Json::parse("[0, 0]"));
  EXPECT_EQ(execute("INSERT INTO clip_types (name) VALUES ($1)", {"Attack"}),
            Json::parse("[1, 1]"));
  // Two rows are inserted by one statement; the last of them gets rowid 3.
  EXPECT_EQ(execute("INSERT INTO clip_types (name) VALUES ($1), ($2)", {"Defence", "Set piece"}),
            Json::parse("[2, 3]"));
  // No row has id 99, so nothing changes, and the last rowid stays 3 from the earlier insert.
  EXPECT_EQ(execute("UPDATE clip_types SET name = $1 WHERE id = $2", {"Nothing", 99}),
            Json::parse("[0, 3]"));
  // A statement that changes no rows does not repeat the count of the one before it.
  execute("UPDATE clip_types SET name = name || '!'");
  EXPECT_EQ(execute("CREATE TABLE IF NOT EXISTS clip_types (id INTEGER)"), Json::parse("[0, 3]"));
  EXPECT_EQ(execute("SELECT * FROM clip_types"), Json::parse("[0, 3]"));
  // The UPDATE above appended '!' to all three names; deleting ids above 1 changes 2 rows.
  EXPECT_EQ(execute("DELETE FROM clip_types WHERE id > $1", {1}), Json::parse("[2, 3]"));
  // Every statement of a text runs.
  EXPECT_EQ(
      execute(
          "INSERT INTO clip_types (name) VALUES ($1); INSERT INTO clip_types (name) VALUES ($2);",
          {"A", "B"}),
      Json::parse("[2, 3]"));
  // The two inserts of the multi-statement text were summed to 2 changes; they reused ids 2 and 3,
  // since the highest id left was 1.
  EXPECT_EQ(select("SELECT name FROM clip_types ORDER BY id"),
            Json::parse(R"([{"name":"Attack!"},{"name":"A"},{"name":"B"}])"));
}

TEST_F(SqlBridge, FailuresAnswerTheEngineText) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE clip_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)");
  execute("INSERT INTO clip_types (name) VALUES ($1)", {"Attack"});
  struct Case {
    const char* query;
    Json values;
    const char* error;
  } cases[] = {
      {"INSERT INTO clip_types (name) VALUES ($1)",
       {"Attack"},
       "error returned from database: UNIQUE constraint failed: clip_types.name"},
      {"INSERT INTO clip_types (name) VALUES ($1)", Json::parse("[null]"),
       "error returned from database: NOT NULL constraint failed: clip_types.name"},
      {"SELEC 1", Json::array(), "error returned from database: near \"SELEC\": syntax error"},
      {"SELECT * FROM missing", Json::array(),
       "error returned from database: no such table: missing"},
      {"ALTER TABLE clip_types ADD COLUMN name TEXT", Json::array(),
       "error returned from database: duplicate column name: name"},
      {"SELECT $1, $3", {"a", "b"}, "the statement uses $3 but only 2 values were given"},
      {"SELECT :name", {"a"}, "placeholders must be numbered ($1, $2, ...), not :name"},
  };
  // Each error text is the same from execute and select. Engine errors carry the prefix; the
  // plugin's own placeholder checks do not.
  for (const auto& c : cases) {
    EXPECT_EQ(fails("execute", c.query, c.values).error(), c.error);
    EXPECT_EQ(fails("select", c.query, c.values).error(), c.error);
  }
}

TEST_F(SqlBridge, ATextOfSeveralStatementsRunsAllOrNothing) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE clip_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)");
  // group_concat over no rows gives NULL, which names_are(nullptr) matches.
  auto names = [&] { return select("SELECT group_concat(name, ',') AS names FROM clip_types"); };
  auto names_are = [&](const char* expected) {
    return Json::array({{{"names", expected ? Json(expected) : Json()}}});
  };

  // A failing statement takes back the ones before it, with execute and with select.
  EXPECT_EQ(fails("execute",
                  "INSERT INTO clip_types (name) VALUES ('Lost'); INSERT INTO missing VALUES (1)",
                  Json::array())
                .error(),
            "error returned from database: no such table: missing");
  // select also runs the earlier statements of its text, and takes them back when a later one
  // fails.
  EXPECT_EQ(
      fails("select", "INSERT INTO clip_types (name) VALUES ($1); SELECT * FROM missing", {"Lost"})
          .error(),
      "error returned from database: no such table: missing");
  // The placeholder check fails on the third statement; neither the insert nor the new table is
  // kept, as the next two checks confirm.
  EXPECT_EQ(fails("execute",
                  "INSERT INTO clip_types (name) VALUES ('Lost');\n"
                  "CREATE TABLE lost (a);\nINSERT INTO clip_types (name) VALUES ($1)",
                  Json::array())
                .error(),
            "the statement uses $1 but only 0 values were given");
  EXPECT_EQ(names(), names_are(nullptr));
  EXPECT_EQ(select("SELECT count(*) AS n FROM sqlite_schema WHERE name = 'lost'"),
            Json::parse(R"([{"n":0}])"));

  // Inside a transaction the page opened, only the failing text is taken back.
  execute("BEGIN");
  execute("INSERT INTO clip_types (name) VALUES ('Before')");
  (void)fails("execute",
              "INSERT INTO clip_types (name) VALUES ('Lost'); INSERT INTO clip_types (name) "
              "VALUES ('Before')",
              Json::array());
  // The second insert of the failing text breaks UNIQUE on 'Before', which takes back 'Lost'. The
  // transaction stays open, so this COMMIT still keeps 'Before'.
  execute("COMMIT");
  EXPECT_EQ(names(), names_are("Before"));

  // A text that succeeds keeps everything and answers as before.
  EXPECT_EQ(execute("INSERT INTO clip_types (name) VALUES ('A'); INSERT INTO clip_types (name) "
                    "VALUES ('B'); -- done"),
            Json::parse("[2, 3]"));
  // A text with transaction statements of its own runs as it stands.
  EXPECT_EQ(execute("BEGIN; INSERT INTO clip_types (name) VALUES ('C'); COMMIT;"),
            Json::parse("[1, 4]"));
  (void)fails("execute",
              "INSERT INTO clip_types (name) VALUES ('D'); BEGIN; INSERT INTO missing VALUES (1)",
              Json::array());
  // The 'D' insert ran before that text's own BEGIN and stays; the failure leaves the BEGIN's
  // transaction open, and this ROLLBACK ends it.
  execute("ROLLBACK");
  EXPECT_EQ(names(), names_are("Before,A,B,C,D"));
}

// Builds one batch entry, the same query/values pair that the single-statement commands take.
Json statement(const std::string& query, const Json& values = Json::array()) {
  return {{"query", query}, {"values", values}};
}

TEST_F(SqlBridge, ABatchRunsItsStatementsInOneTransactionAndAnswersAPairForEach) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE clip_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)");
  const Json pairs =
      ok("batch", {{"db", kDb},
                   {"statements",
                    {statement("INSERT INTO clip_types (name) VALUES ($1)", {"A"}),
                     statement("CREATE TABLE notes (n TEXT)"),
                     statement("INSERT INTO clip_types (name) VALUES ($1), ($2)", {"B", "C"}),
                     statement("UPDATE clip_types SET name = name || $1", {"!"}),
                     statement("SELECT * FROM clip_types")}}});
  // Batch answers come as one pair per statement, in order. The UPDATE changes all 3 rows; the
  // CREATE and SELECT change none; the last rowid carries over from the insert before.
  EXPECT_EQ(pairs, Json::parse("[[1, 1], [0, 1], [2, 3], [3, 3], [0, 3]]"));
  EXPECT_EQ(select("SELECT name FROM clip_types ORDER BY id"),
            Json::parse(R"([{"name":"A!"},{"name":"B!"},{"name":"C!"}])"));
  // An empty batch answers an empty array.
  EXPECT_EQ(ok("batch", {{"db", kDb}, {"statements", Json::array()}}), Json::array());
}

TEST_F(SqlBridge, ABatchThatFailsKeepsNothingAndAnswersTheFailingStatementsText) {
  ok("load", {{"db", kDb}});
  execute("CREATE TABLE clip_types (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)");
  execute("INSERT INTO clip_types (name) VALUES ('Attack')");
  const Json kept = Json::parse(R"([{"name":"Attack"}])");
  struct Case {
    Json failing;
    const char* error;
  } cases[] = {
      {statement("INSERT INTO clip_types (name) VALUES ($1)", {"Attack"}),
       "error returned from database: UNIQUE constraint failed: clip_types.name"},
      {statement("INSERT INTO missing VALUES (1)"),
       "error returned from database: no such table: missing"},
      {statement("SELECT $2", {"a"}), "the statement uses $2 but only 1 value was given"},
      {statement("INSERT INTO clip_types (name) VALUES ('x'); COMMIT"),
       "the statements of a batch cannot begin or end a transaction"},
      {statement("  /* then */ rollback"),
       "the statements of a batch cannot begin or end a transaction"},
  };
  // Each failing statement sits third, after an insert and a CREATE TABLE and before one more
  // insert. Neither of the first two survives, and the error is that of the failing statement
  // alone. A statement that begins or ends a transaction is refused even after another statement,
  // in lower case or behind a comment.
  for (const auto& c : cases) {
    Answer a = call("batch", {{"db", kDb},
                              {"statements",
                               {statement("INSERT INTO clip_types (name) VALUES ('Defence')"),
                                statement("CREATE TABLE made_in_batch (a)"), c.failing,
                                statement("INSERT INTO clip_types (name) VALUES ('Never')")}}});
    ASSERT_FALSE(a.ok()) << c.failing.dump();
    EXPECT_EQ(a.error(), c.error);
    EXPECT_EQ(select("SELECT name FROM clip_types ORDER BY id"), kept) << c.failing.dump();
    EXPECT_EQ(select("SELECT count(*) AS n FROM sqlite_schema WHERE name = 'made_in_batch'"),
              Json::parse(R"([{"n":0}])"));
  }
  // A transaction the page opened itself is left to the page: the batch cannot start one.
  execute("BEGIN");
  // The batch opens its own transaction, so an open one makes it fail with the engine's nesting
  // error, even with no statements.
  EXPECT_EQ(call("batch", {{"db", kDb}, {"statements", Json::array()}}).error(),
            "error returned from database: cannot start a transaction within a transaction");
  execute("ROLLBACK");
  // After ROLLBACK a batch runs again; the new row gets rowid 2 because only 'Attack' (1) was
  // kept.
  EXPECT_EQ(
      ok("batch",
         {{"db", kDb}, {"statements", {statement("INSERT INTO clip_types (name) VALUES ('B')")}}}),
      Json::parse("[[1, 2]]"));
}

TEST_F(SqlBridge, BatchArgumentsAreReadWithTheBridgeTexts) {
  ok("load", {{"db", kDb}});
  struct Case {
    Json args;
    const char* error;
  } cases[] = {
      {{{"statements", Json::array()}}, "command batch missing required key db"},
      {{{"db", kDb}}, "command batch missing required key statements"},
      {{{"db", kDb}, {"statements", "SELECT 1"}},
       "invalid args `statements` for command `batch`: type must be array, but is string"},
      {{{"db", kDb}, {"statements", {7}}},
       "invalid args `statements` for command `batch`: statement at index 0: type must be "
       "object, but is number 7"},
      {{{"db", kDb}, {"statements", {statement("SELECT 1"), {{"values", Json::array()}}}}},
       "invalid args `statements` for command `batch`: statement at index 1: missing field "
       "`query`"},
      {{{"db", kDb}, {"statements", {{{"query", 1}, {"values", Json::array()}}}}},
       "invalid args `statements` for command `batch`: statement at index 0: `query` type must "
       "be string, but is number 1"},
      {{{"db", kDb}, {"statements", {{{"query", "SELECT 1"}}}}},
       "invalid args `statements` for command `batch`: statement at index 0: missing field "
       "`values`"},
      {{{"db", kDb}, {"statements", {{{"query", "SELECT 1"}, {"values", nullptr}}}}},
       "invalid args `statements` for command `batch`: statement at index 0: `values` type must "
       "be array, but is null"},
      {{{"db", "sqlite:other.db"}, {"statements", Json::array()}},
       "database sqlite:other.db not loaded"},
  };
  // Each statement is checked with its index. A name that was never loaded is refused only after
  // the arguments pass.
  for (const auto& c : cases) EXPECT_EQ(call("batch", c.args).error(), c.error) << c.args.dump();
}

TEST_F(SqlBridge, StatementsSentOneAfterAnotherRunInThatOrderOffTheCallersThread) {
  constexpr int kCount = 200;
  std::mutex mutex;
  std::vector<int> answered;
  std::set<std::thread::id> threads;
  std::vector<std::future<Answer>> futures;
  // The future is stored before sending, so futures stay in send order. The callback records its
  // tag and thread under the mutex because answers arrive on another thread.
  auto send = [&](std::string_view command, Json args, int tag) {
    auto promise = std::make_shared<std::promise<Answer>>();
    futures.push_back(promise->get_future());
    call_async(d_, "plugin:sql|" + std::string(command), args.dump(), [&, promise, tag](Answer a) {
      {
        std::lock_guard lock(mutex);
        answered.push_back(tag);
        threads.insert(std::this_thread::get_id());
      }
      promise->set_value(std::move(a));
    });
  };
  // Nothing waits in between: load, create and the inserts are queued at once. (A temporary
  // table keeps the run short: its inserts wait for no disk flush.)
  send("load", {{"db", kDb}}, -2);
  send("execute",
       {{"db", kDb}, {"query", "CREATE TEMP TABLE seq (n INTEGER)"}, {"values", Json::array()}},
       -1);
  for (int i = 0; i < kCount; ++i) {
    send("execute", {{"db", kDb}, {"query", "INSERT INTO seq (n) VALUES ($1)"}, {"values", {i}}},
         i);
  }
  send("select",
       {{"db", kDb}, {"query", "SELECT n FROM seq ORDER BY rowid"}, {"values", Json::array()}},
       kCount);
  // Every answer must arrive within 20 seconds, so a stalled queue fails the test instead of
  // hanging it.
  for (auto& f : futures)
    ASSERT_EQ(f.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  Answer rows = futures.back().get();
  ASSERT_TRUE(rows.ok()) << rows.error();
  ASSERT_EQ(rows.value().size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(rows.value()[i]["n"], i);
  std::vector<int> expected;
  // Tags run -2 (load), -1 (create), 0 to 199 (inserts) and 200 (select), so an equal list means
  // answers came back in send order.
  for (int i = -2; i <= kCount; ++i) expected.push_back(i);
  EXPECT_EQ(answered, expected);
  // The calling thread never ran a callback.
  EXPECT_FALSE(threads.contains(std::this_thread::get_id()));
}

}  // namespace
}  // namespace tivra::bridge
