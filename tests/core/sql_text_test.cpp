/*
 * Checks two helpers that read SQL text before it runs: is_transaction_statement judges the first
 * word after blanks, comments and empty statements, and skip_blank_sql returns the text from its
 * first real token.
 */
#include <gtest/gtest.h>

#include "core/bridge/sql_text.hpp"

namespace tivra::bridge {
namespace {

// The keyword must be the whole first word. BEGINNING, a BEGIN inside a trigger, and a keyword
// after SELECT or inside an unclosed comment do not count.
TEST(SqlText, TransactionStatementsAreKnownByTheirFirstWord) {
  const std::pair<const char*, bool> cases[] = {
      {"BEGIN", true},
      {"begin immediate transaction", true},
      {"  \n\tCommit;", true},
      {"END TRANSACTION", true},
      {"-- undo it\nROLLBACK TO sp", true},
      {"/* a */ /* b */ savepoint sp", true},
      {";; RELEASE sp", true},
      {"INSERT INTO t VALUES ('BEGIN')", false},
      {"SELECT 1 -- COMMIT", false},
      {"BEGINNING", false},
      {"CREATE TRIGGER t AFTER INSERT ON a BEGIN SELECT 1; END", false},
      {"/* COMMIT", false},
      {"", false},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(is_transaction_statement(text), expected) << text;
}

// "- 1" stays whole because a single dash does not start a comment, and an unclosed block comment
// counts as blank to the end.
TEST(SqlText, BlankTextIsWhiteSpaceCommentsAndEmptyStatements) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {" ; -- note\n ;\n/* more */ ", ""},
      {"-- only a comment", ""},
      {"/* open comment", ""},
      {"  -- a\nSELECT 1; -- b", "SELECT 1; -- b"},
      {"/**/x", "x"},
      {"- 1", "- 1"},
  };
  for (const auto& [text, rest] : cases) EXPECT_EQ(skip_blank_sql(text), rest) << text;
}

}  // namespace
}  // namespace tivra::bridge
