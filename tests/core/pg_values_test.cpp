#include <gtest/gtest.h>

#include "core/bridge/pg_url.hpp"
#include "core/bridge/pg_values.hpp"

namespace tivra::bridge {
namespace {

TEST(PgValues, CellsTakeTheJsonTypeOfTheirColumnType) {
  struct Case {
    unsigned type;
    std::string_view text;
    const char* json;
  } cases[] = {
      {pg_type::kInt2, "-7", "-7"},
      {pg_type::kInt4, "42", "42"},
      {pg_type::kInt8, "9223372036854775807", "9223372036854775807"},
      {pg_type::kOid, "16384", "16384"},
      {pg_type::kFloat8, "2.5", "2.5"},
      {pg_type::kFloat4, "-0.25", "-0.25"},
      {pg_type::kFloat8, "1e+300", "1e+300"},
      {pg_type::kFloat8, "NaN", "null"},
      {pg_type::kFloat8, "-Infinity", "null"},
      {pg_type::kNumeric, "12", "12"},
      {pg_type::kNumeric, "12.50", "12.5"},
      {pg_type::kNumeric, "NaN", "null"},
      // Too long for 64 bits: the nearest number.
      {pg_type::kNumeric, "123456789012345678901234", "1.2345678901234569e+23"},
      {pg_type::kBool, "t", "true"},
      {pg_type::kBool, "f", "false"},
      {pg_type::kBytea, "\\x00ff10", "[0,255,16]"},
      {pg_type::kBytea, "\\x", "[]"},
      {25 /* text */, "Maç — gol", "\"Maç — gol\""},
      {25, "12", "\"12\""},
      {1043 /* varchar */, "", "\"\""},
      {1114 /* timestamp */, "2026-12-17 02:00:00", "\"2026-12-17 02:00:00\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pg_cell(c.type, c.text).dump(), c.json) << c.type << " " << c.text;
  }
  EXPECT_TRUE(pg_cell(pg_type::kInt4, "1").is_number_integer());
}

TEST(PgValues, ParametersAreSentAsTextOrNull) {
  struct Case {
    const char* json;
    std::optional<std::string> text;
  } cases[] = {
      {"null", std::nullopt},
      {"\"a'b\"", "a'b"},
      {"\"\"", ""},
      {"true", "true"},
      {"false", "false"},
      {"-12", "-12"},
      {"18446744073709551615", "18446744073709551615"},
      {"2.5", "2.5"},
      {"0.1", "0.1"},
      {"[1,\"x\"]", "[1,\"x\"]"},
      {"{\"a\":1}", "{\"a\":1}"},
  };
  for (const auto& c : cases) EXPECT_EQ(pg_parameter(Json::parse(c.json)), c.text) << c.json;
}

TEST(PgValues, OnlyInsertsUpdatesDeletesAndMergesChangeRows) {
  EXPECT_EQ(pg_changed_rows("INSERT 0 3", "3"), 3);
  EXPECT_EQ(pg_changed_rows("UPDATE 0", "0"), 0);
  EXPECT_EQ(pg_changed_rows("DELETE 12", "12"), 12);
  EXPECT_EQ(pg_changed_rows("MERGE 2", "2"), 2);
  EXPECT_EQ(pg_changed_rows("SELECT 5", "5"), 0);
  EXPECT_EQ(pg_changed_rows("CREATE TABLE", ""), 0);
  EXPECT_EQ(pg_changed_rows("", ""), 0);
}

TEST(PgValues, HighestPlaceholderSkipsQuotedTextCommentsAndBodies) {
  struct Case {
    std::string_view sql;
    std::size_t highest;
  } cases[] = {
      {"SELECT 1", 0},
      {"SELECT $1", 1},
      {"UPDATE t SET a = $2 WHERE id = $1", 2},
      {"SELECT $10, $9", 10},
      {"SELECT '$5', $1", 1},
      {"SELECT 'it''s $7', $2", 2},
      {"SELECT E'\\' $7', $2", 2},
      {"SELECT \"a$9\", $1", 1},
      {"SELECT $1 -- $8\n", 1},
      {"SELECT /* $8 /* $9 */ */ $3", 3},
      {"SELECT a$3 FROM t", 0},  // a name may hold "$"
      {"DO $$ BEGIN PERFORM $4; END $$; SELECT 1", 0},
      {"CREATE FUNCTION f() RETURNS trigger AS $body$ SELECT $6 $body$ LANGUAGE sql; SELECT $2", 2},
      {"SELECT '$1", 0},  // an unterminated literal reaches the end
      {"SELECT $", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pg_highest_placeholder(c.sql), c.highest) << c.sql;
}

TEST(PgUrl, ReadsServerUserAndDatabaseAndRefusesPasswords) {
  struct Case {
    std::string_view url;
    std::optional<PgTarget> target;  // nullopt: invalid
  } cases[] = {
      {"postgres://tivra@127.0.0.1:5433/team", PgTarget{"tivra", "127.0.0.1", 5433, "team"}},
      {"postgresql://ana@db.club.example/library",
       PgTarget{"ana", "db.club.example", 5432, "library"}},
      {"postgres://db/team", PgTarget{"", "db", 5432, "team"}},
      {"postgres://a%40b@[::1]:6000/t%20x", PgTarget{"a@b", "::1", 6000, "t x"}},
      {"postgres://u@%2Fvar%2Frun%2Fpg/d", PgTarget{"u", "/var/run/pg", 5432, "d"}},
      {"postgres://u@h/d?connect_timeout=2&sslmode=require",
       PgTarget{"u", "h", 5432, "d", 2, "require"}},
      {"postgres://u@h:0/d", std::nullopt},
      {"postgres://u@h:65536/d", std::nullopt},
      {"postgres://u@h:/d", std::nullopt},
      {"postgres://u@h:port/d", std::nullopt},
      {"postgres://u@h/", std::nullopt},
      {"postgres://u@h", std::nullopt},
      {"postgres://@h/d", std::nullopt},
      {"postgres://u@h/d?connect_timeout=0", std::nullopt},
      {"postgres://u@h/d?sslmode=sometimes", std::nullopt},
      {"postgres://u@h/d?host=elsewhere", std::nullopt},
      {"postgres://u@h/d%0A", std::nullopt},
      {"postgres://u@[::1/d", std::nullopt},
      {"sqlite:tivra-desk.db", std::nullopt},
      {"postgres:tivra", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = parse_postgres_url(c.url);
    if (!c.target) {
      ASSERT_FALSE(got.ok()) << c.url;
      EXPECT_EQ(got.error(), "invalid connection url: " + std::string(c.url));
      continue;
    }
    ASSERT_TRUE(got.ok()) << c.url << ": " << got.error();
    EXPECT_EQ(got.value(), *c.target) << c.url;
    // The name built for the target reads back as the same target.
    auto again = parse_postgres_url(postgres_url(got.value()));
    ASSERT_TRUE(again.ok()) << postgres_url(got.value());
    EXPECT_EQ(again.value(), *c.target) << postgres_url(got.value());
  }
  for (std::string_view url : {"postgres://tivra:s3cret@127.0.0.1/team", "postgres://tivra:@h/d",
                               "postgres://u@h/d?password=s3cret", "postgresql://:s3cret@h:1/d"}) {
    auto got = parse_postgres_url(url);
    ASSERT_FALSE(got.ok()) << url;
    EXPECT_EQ(got.error(), kPasswordInUrl);
  }
  EXPECT_TRUE(is_postgres_url("postgres://h/d"));
  EXPECT_TRUE(is_postgres_url("postgresql://h/d"));
  EXPECT_FALSE(is_postgres_url("postgres:tivra-desk.db"));
  EXPECT_FALSE(is_postgres_url("sqlite:tivra-desk.db"));
}

TEST(PgUrl, BuildsPlainNamesAndTheClientsKeywords) {
  EXPECT_EQ(postgres_url(PgTarget{"ana", "db.example", 5432, "team"}),
            "postgres://ana@db.example:5432/team");
  EXPECT_EQ(postgres_url(PgTarget{"a b", "::1", 5433, "t/x", 3}),
            "postgres://a%20b@[::1]:5433/t%2Fx?connect_timeout=3");
  const auto keywords = connection_keywords(PgTarget{"ana", "db", 5433, "team", 4});
  const std::map<std::string, std::string> got(keywords.begin(), keywords.end());
  EXPECT_EQ(got.at("host"), "db");
  EXPECT_EQ(got.at("port"), "5433");
  EXPECT_EQ(got.at("dbname"), "team");
  EXPECT_EQ(got.at("user"), "ana");
  EXPECT_EQ(got.at("connect_timeout"), "4");
  EXPECT_FALSE(got.contains("password"));
  EXPECT_FALSE(got.contains("sslmode"));
}

}  // namespace
}  // namespace tivra::bridge
