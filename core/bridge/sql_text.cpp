/*
 * Skims SQL text without running it: skip_blank_sql drops the leading noise, and
 * is_transaction_statement tests the first word that remains.
 */
#include "core/bridge/sql_text.hpp"

#include <cctype>
#include <string>

namespace tivra::bridge {

std::string_view skip_blank_sql(std::string_view text) {
  for (;;) {
    const auto before = text.size();
    while (!text.empty() &&
           (std::isspace(static_cast<unsigned char>(text.front())) || text.front() == ';')) {
      text.remove_prefix(1);
    }
    if (text.starts_with("--")) {
      const auto end = text.find('\n');
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    } else if (text.starts_with("/*")) {
      // An unclosed comment runs to the end of the text.
      const auto end = text.find("*/", 2);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    }
    if (text.size() == before) return text;
  }
}

bool is_transaction_statement(std::string_view statement) {
  statement = skip_blank_sql(statement);
  std::string word;
  for (char c : statement) {
    // Only leading letters count, so "begin;" reads as BEGIN, "BEGINNING" matches no keyword and
    // empty text gives an empty word.
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    word.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  for (std::string_view keyword : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"}) {
    if (word == keyword) return true;
  }
  return false;
}

}  // namespace tivra::bridge
