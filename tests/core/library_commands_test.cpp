/*
 * Each test runs the library commands through a Dispatcher that has the whole command table.
 * XDG_CONFIG_HOME and PGPASSFILE point into a per-process temporary folder, so settings and
 * password writes land only there. One test checks that settings are written as JSON under the
 * configuration folder and read back unchanged, and that refused or unreadable settings leave the
 * file as it was or report an error. The other checks that a password replaces its server's line
 * in the password file, keeps every other line, and makes the file owner-only.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/bridge/commands.hpp"
#include "core/bridge/dispatcher.hpp"
#include "tests/core/call_support.hpp"

namespace tivra::bridge {
namespace library_commands_test {
namespace fs = std::filesystem;

// Binary mode keeps line endings byte for byte, so the expected texts can be compared exactly.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Only the permission bits are kept, dropping the file-type bits, so the result compares directly
// with 0600.
unsigned mode_of(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

// The commands on a configuration folder and a password file of the test's own.
class LibraryCommands : public ::testing::Test {
 protected:
  LibraryCommands() {
    // The process id keeps concurrent test processes apart, and remove_all clears anything left by
    // an earlier run with the same id.
    root_ = fs::temp_directory_path() / ("tivra-library-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("PGPASSFILE", (root_ / "pgpass").c_str(), 1);
    add_commands(d_, command_table(), make_command_services());
  }
  ~LibraryCommands() override {
    ::unsetenv("PGPASSFILE");
    fs::remove_all(root_);
  }
  // Serialises the arguments to text and blocks until the dispatcher answers.
  Answer call(std::string_view name, const Json& args) {
    return call_and_wait(d_, name, args.dump());
  }

  fs::path root_;
  Dispatcher d_;
};

TEST_F(LibraryCommands, SettingsAreKeptInTheConfigurationFolder) {
  const Json defaults = Json::parse(
      R"({"kind":"local","host":"","port":5432,"database":"","user":"","mediaFolder":""})");
  // With no settings file yet, the defaults come back: a local library on port 5432 with empty
  // strings.
  EXPECT_EQ(call("get_library_settings", Json::object()).value(), defaults);

  const Json server =
      Json::parse(R"({"kind":"server","host":"db.club","port":5433,"database":"team","user":"ana",)"
                  R"("mediaFolder":"/mnt/team"})");
  EXPECT_EQ(call("set_library_settings", {{"settings", server}}).value(), nullptr);
  // The settings file sits in an application folder under XDG_CONFIG_HOME.
  const fs::path file = root_ / "config" / "com.tivra.tivra-desk" / "library.json";
  EXPECT_EQ(Json::parse(slurp(file)), server);
  EXPECT_EQ(call("get_library_settings", Json::object()).value(), server);
  // The URL is built as user@host:port/database from the settings passed in, not from the stored
  // file.
  EXPECT_EQ(call("library_url", {{"settings", server}}).value(),
            "postgres://ana@db.club:5433/team");

  // Refused settings leave the file as it was.
  Json with_password = server;
  with_password["password"] = "s3cret";
  EXPECT_EQ(call("set_library_settings", {{"settings", with_password}}).error(),
            "The library settings do not keep a password: store it with store_library_password.");
  EXPECT_EQ(call("set_library_settings", {{"settings", {{"kind", "server"}}}}).error(),
            "The team server's host is missing.");
  EXPECT_EQ(Json::parse(slurp(file)), server);

  // Corrupt JSON is reported as the reader's own message behind a fixed prefix.
  std::ofstream(file) << "{not json";
  EXPECT_EQ(call("get_library_settings", Json::object()).error(),
            "The library settings could not be read: The library settings must be an object.");
}

TEST_F(LibraryCommands, APasswordGoesIntoTheOwnersPasswordFileOnly) {
  const fs::path pgpass = root_ / "pgpass";
  const Json args = {{"host", "db.club"},
                     {"port", 5433},
                     {"database", "team"},
                     {"user", "ana"},
                     {"password", "first:pw"}};
  EXPECT_EQ(call("store_library_password", args).value(), nullptr);
  // The colon inside the password is escaped with a backslash, because the file separates its
  // fields with colons.
  EXPECT_EQ(slurp(pgpass), "db.club:5433:team:ana:first\\:pw\n");
  EXPECT_EQ(mode_of(pgpass), 0600u);

  // A file that was readable by others keeps the other lines and becomes the owner's alone.
  std::ofstream(pgpass) << "other:5432:*:bob:x\ndb.club:5433:team:ana:first\n";
  fs::permissions(pgpass, fs::perms(0644));
  Json again = args;
  again["password"] = "second";
  EXPECT_EQ(call("store_library_password", again).value(), nullptr);
  // The matching line is replaced in place, and the foreign line before it stays.
  EXPECT_EQ(slurp(pgpass), "other:5432:*:bob:x\ndb.club:5433:team:ana:second\n");
  EXPECT_EQ(mode_of(pgpass), 0600u);

  struct Case {
    const char* key;
    Json value;
    const char* error;
  } refused[] = {
      {"password", "", "The password is empty."},
      {"password", "a\nb", "The password and its server must be one line of text."},
      {"user", "", "The host, database and user of the password are needed."},
      {"port", 0, "The port must be a whole number from 1 to 65535."},
  };
  // Each case changes one member of otherwise valid arguments and expects its own error text.
  for (const auto& c : refused) {
    Json bad = args;
    bad[c.key] = c.value;
    EXPECT_EQ(call("store_library_password", bad).error(), c.error) << c.key;
  }
  // None of the refused calls touched the file.
  EXPECT_EQ(slurp(pgpass), "other:5432:*:bob:x\ndb.club:5433:team:ana:second\n");
}

}  // namespace library_commands_test
}  // namespace tivra::bridge
