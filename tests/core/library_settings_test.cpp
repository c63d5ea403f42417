/*
 * These tests check the settings reader member by member and the JSON it writes, which must read
 * back the same. They also check the database name built from the chosen library kind, and how the
 * password-file text is rewritten for one entry.
 */
#include <gtest/gtest.h>

#include "core/bridge/library_settings.hpp"
#include "core/bridge/pgpass.hpp"

namespace tivra::bridge {
namespace {

TEST(LibrarySettings, AreCheckedMemberByMember) {
  struct Case {
    const char* json;
    const char* error;  // nullptr: accepted
  } cases[] = {
      {R"({})", nullptr},
      {R"({"kind":"local","mediaFolder":"/mnt/team"})", nullptr},
      {R"({"kind":"server","host":"db.club","port":5433,"database":"team","user":"ana"})", nullptr},
      {R"([])", "The library settings must be an object."},
      {R"({"kind":"server","host":"h","database":"d","user":"u","password":"x"})",
       "The library settings do not keep a password: store it with store_library_password."},
      {R"({"kind":"cloud"})", "The library kind must be \"local\" or \"server\"."},
      {R"({"kind":"server","database":"d","user":"u"})", "The team server's host is missing."},
      {R"({"kind":"server","host":"h","user":"u"})", "The team server's database is missing."},
      {R"({"kind":"server","host":"h","database":"d"})", "The team server's user is missing."},
      {R"({"port":0})", "The port must be a whole number from 1 to 65535."},
      {R"({"port":65536})", "The port must be a whole number from 1 to 65535."},
      {R"({"port":"5432"})", "The port must be a whole number from 1 to 65535."},
      {R"({"port":5432.5})", "The port must be a whole number from 1 to 65535."},
      {R"({"host":7})", "The library setting \"host\" must be text."},
      {R"({"user":"a\nb"})", "The library setting \"user\" must be one line of text."},
      {R"({"colour":"red"})", "The library settings have no member \"colour\"."},
  };
  // Refused cases must give their exact text; accepted ones must survive a write and a second read
  // unchanged.
  for (const auto& c : cases) {
    auto got = read_library_settings(Json::parse(c.json));
    if (c.error) {
      ASSERT_FALSE(got.ok()) << c.json;
      EXPECT_EQ(got.error(), c.error) << c.json;
    } else {
      ASSERT_TRUE(got.ok()) << c.json << ": " << got.error();
      // What is written reads back the same.
      EXPECT_EQ(read_library_settings(library_settings_json(got.value())).value(), got.value());
    }
  }
  // The default-constructed settings serialise in a fixed member order.
  EXPECT_EQ(library_settings_json(LibrarySettings{}).dump(),
            R"({"kind":"local","host":"","port":5432,"database":"","user":"","mediaFolder":""})");
}

TEST(LibrarySettings, NameTheDatabaseOfTheChosenLibrary) {
  EXPECT_EQ(library_database_name(LibrarySettings{}), "sqlite:tivra-desk.db");
  // A local library ignores its server fields and always names the same SQLite file.
  EXPECT_EQ(library_database_name(LibrarySettings{"local", "db", 5433, "team", "ana"}),
            "sqlite:tivra-desk.db");
  EXPECT_EQ(library_database_name(LibrarySettings{"server", "db.club", 5433, "team", "ana"}),
            "postgres://ana@db.club:5433/team");
  // Reserved characters in the user and database are percent-encoded: an apostrophe becomes %27, @
  // becomes %40, and a space becomes %20.
  EXPECT_EQ(library_database_name(LibrarySettings{"server", "db", 5432, "team a", "o'neil@x"}),
            "postgres://o%27neil%40x@db:5432/team%20a");
}

TEST(Pgpass, TheServersLineIsReplacedOrAddedAndEveryOtherLineKept) {
  const PgpassEntry entry{"db.club", "5432", "team", "ana", "n:ew\\pw"};
  // In the stored line, the colon becomes \: and the backslash becomes \\.
  const std::string line = "db.club:5432:team:ana:n\\:ew\\\\pw\n";
  struct Case {
    std::string_view before;
    std::string after;
  } cases[] = {
      {"", line},
      {"# mine\nother:5432:*:bob:x\n", "# mine\nother:5432:*:bob:x\n" + line},
      {"other:1:*:bob:x", "other:1:*:bob:x\n" + line},  // no newline at the end
      {"db.club:5432:team:ana:old\nother:1:*:bob:x\n", line + "other:1:*:bob:x\n"},
      // Only the same host, port, database and user is that line; later copies go.
      {"a\nDB.club:5432:team:ana:x\ndb.club:5432:team:ana:old\r\nb\ndb.club:5432:team:ana:older\n",
       "a\nDB.club:5432:team:ana:x\n" + line + "b\n"},
      {"db.club:5432:*:ana:wild\ndb.club:5433:team:ana:x\n",
       "db.club:5432:*:ana:wild\ndb.club:5433:team:ana:x\n" + line},
      {"#db.club:5432:team:ana:old\n\n", "#db.club:5432:team:ana:old\n\n" + line},
  };
  for (const auto& c : cases) EXPECT_EQ(pgpass_with_entry(c.before, entry), c.after) << c.before;
  // Escaped fields are matched by what they stand for.
  const PgpassEntry odd{"h:1", "5432", "d\\b", "u", "p"};
  EXPECT_EQ(pgpass_with_entry("h\\:1:5432:d\\\\b:u:old\n", odd), "h\\:1:5432:d\\\\b:u:p\n");
  EXPECT_EQ(pgpass_escape("a:b\\c"), "a\\:b\\\\c");
}

}  // namespace
}  // namespace tivra::bridge
