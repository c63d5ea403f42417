/*
 * Converts between the page's JSON and PostgreSQL's text form. pg_parameter writes a JSON value as
 * parameter text, pg_cell reads an answer's text by its column type, and pg_changed_rows takes a
 * changed-row count from a command status. pg_highest_placeholder scans statement text like a
 * small lexer: it steps over quoted strings, quoted names, comments and dollar-quoted bodies and
 * keeps the largest $n it sees.
 */
#include "core/bridge/pg_values.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/support/number_text.hpp"

namespace tivra::bridge {
namespace {

std::optional<std::int64_t> whole_number(std::string_view text) {
  std::int64_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be one number: "12abc", or digits beyond 64 bits, give nullopt.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

Json real_number(std::string_view text) {
  double d = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  // "NaN", "Infinity" and "-Infinity" are not JSON numbers.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d)) return nullptr;
  return d;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// bytea in the server's hex output form, "\x0aff…".
Json bytes(std::string_view text) {
  Json out = Json::array();
  // Text without the "\x" prefix comes back unchanged as a string, and the empty array is dropped.
  if (!text.starts_with("\\x")) return std::string(text);
  text.remove_prefix(2);
  // Digits are read in pairs, so "\x0aff" gives [10, 255].
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = hex_digit(text[i]);
    const int lo = hex_digit(text[i + 1]);
    // A non-hex digit anywhere returns the whole original text as a string, not a partial array.
    if (hi < 0 || lo < 0) return std::string("\\x") + std::string(text);
    out.push_back(static_cast<unsigned>(hi * 16 + lo));
  }
  return out;
}

}  // namespace

std::optional<std::string> pg_parameter(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return std::nullopt;
    case Json::value_t::string:
      return value.get<std::string>();
    case Json::value_t::boolean:
      return std::string(value.get<bool>() ? "true" : "false");
    case Json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return shortest_decimal(value.get<double>());
    default:
      // Arrays and objects go as compact JSON text; replace puts a replacement character for
      // invalid UTF-8 instead of throwing.
      return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

bool is_pg_integer_type(unsigned type) {
  return type == pg_type::kInt2 || type == pg_type::kInt4 || type == pg_type::kInt8 ||
         type == pg_type::kOid;
}

Json pg_cell(unsigned type, std::string_view text) {
  if (is_pg_integer_type(type)) {
    // Integer text that does not fit in 64 bits comes back as text, keeping every digit.
    if (auto n = whole_number(text)) return *n;
    return std::string(text);
  }
  switch (type) {
    case pg_type::kBool:
      // The server writes booleans as "t" or "f"; anything other than "t" is false.
      return text == "t";
    case pg_type::kFloat4:
    case pg_type::kFloat8:
      return real_number(text);
    case pg_type::kNumeric:
      // "42" gives 42 and "1.50" gives 1.5. A whole number beyond 64 bits falls through to a
      // double, and "NaN" gives null.
      if (auto n = whole_number(text)) return *n;
      return real_number(text);
    case pg_type::kBytea:
      return bytes(text);
    default:
      return std::string(text);
  }
}

std::int64_t pg_changed_rows(std::string_view command_status, std::string_view count) {
  const auto space = command_status.find(' ');
  const std::string_view verb = command_status.substr(0, space);
  // Only the first word counts, so "SELECT 5" answers 0 whatever the count says.
  if (verb != "INSERT" && verb != "UPDATE" && verb != "DELETE" && verb != "MERGE") return 0;
  // An empty or non-numeric count gives 0.
  return whole_number(count).value_or(0);
}

}  // namespace tivra::bridge

namespace tivra::bridge {
namespace {

bool is_word_char(char c) {
  // Bytes 0x80 and up count as word characters, so non-ASCII identifiers stay whole.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The end of a quoted run that starts at `i` (the opening quote), `quote` doubled inside it
// standing for itself, and a backslash escaping the next character when `backslashes`.
std::size_t end_of_quoted(std::string_view s, std::size_t i, char quote, bool backslashes) {
  for (++i; i < s.size(); ++i) {
    if (backslashes && s[i] == '\\') {
      // The backslash skips the character after it, so \' inside E'…' does not close the run.
      ++i;
    } else if (s[i] == quote) {
      // A doubled quote stands for one and does not close the run, as in 'it''s'.
      if (i + 1 < s.size() && s[i + 1] == quote) {
        ++i;
      } else {
        return i + 1;
      }
    }
  }
  // An unclosed run ends at the end of the text.
  return s.size();
}

// The dollar-quote tag ("$$", "$body$") that starts at `i`, or empty when none does.
std::string_view dollar_tag(std::string_view s, std::size_t i) {
  std::size_t j = i + 1;
  // A digit after '$' makes a placeholder, not a tag.
  if (j < s.size() && (is_digit(s[j]))) return {};
  while (j < s.size() && s[j] != '$' && is_word_char(s[j])) ++j;
  // "$body$" is a tag; "$a b" stops at the space without a closing '$', so it gives none.
  if (j >= s.size() || s[j] != '$') return {};
  return s.substr(i, j - i + 1);
}

}  // namespace

std::size_t pg_highest_placeholder(std::string_view s) {
  std::size_t highest = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    // A '$' right after a word character belongs to that word ("a$1") and is neither a placeholder
    // nor a tag.
    const bool after_word = i > 0 && is_word_char(s[i - 1]);
    if (c == '\'') {
      // E'…' takes backslash escapes.
      const bool escaped =
          i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') && !(i > 1 && is_word_char(s[i - 2]));
      i = end_of_quoted(s, i, '\'', escaped);
    } else if (c == '"') {
      i = end_of_quoted(s, i, '"', false);
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
      const auto newline = s.find('\n', i);
      i = newline == std::string_view::npos ? s.size() : newline + 1;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      int depth = 1;
      i += 2;
      while (i < s.size() && depth > 0) {
        if (s.substr(i, 2) == "/*") {
          ++depth;
          i += 2;
        } else if (s.substr(i, 2) == "*/") {
          --depth;
          i += 2;
        } else {
          ++i;
        }
      }
    } else if (c == '$' && !after_word && i + 1 < s.size() && is_digit(s[i + 1])) {
      std::size_t j = i + 1;
      std::size_t n = 0;
      while (j < s.size() && is_digit(s[j])) {
        // Past 100000 the value stops growing, so a long run of digits cannot overflow; "$3" gives
        // 3.
        n = n > 100000 ? n : n * 10 + static_cast<std::size_t>(s[j] - '0');
        ++j;
      }
      highest = std::max(highest, n);
      i = j;
    } else if (c == '$' && !after_word && !dollar_tag(s, i).empty()) {
      const std::string_view tag = dollar_tag(s, i);
      // The body runs to the next copy of the same tag, so "$$ select $1 $$" does not count $1; an
      // unclosed body runs to the end of the text.
      const auto close = s.find(tag, i + tag.size());
      i = close == std::string_view::npos ? s.size() : close + tag.size();
    } else {
      ++i;
    }
  }
  return highest;
}

}  // namespace tivra::bridge
