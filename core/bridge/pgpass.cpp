/*
 * Rewrites the text of a PostgreSQL password file with one entry set. It splits the text on '\n',
 * unescapes the first four fields of each line and compares them with the entry's host, port,
 * database and user. The escaped entry line replaces the first match, and later matches are
 * dropped.
 */
#include "core/bridge/pgpass.hpp"

#include <array>
#include <optional>

namespace tivra::bridge {
namespace {

// The first four fields of a line, unescaped; nullopt for a comment or a line with fewer.
std::optional<std::array<std::string, 4>> key_of(std::string_view line) {
  if (line.starts_with('#')) return std::nullopt;
  std::array<std::string, 4> fields;
  std::size_t field = 0;
  // Reading stops at the fourth ':', so the password field is never parsed.
  for (std::size_t i = 0; i < line.size() && field < fields.size(); ++i) {
    // "\:" and "\\" add the character itself; a backslash at the very end of the line is kept as
    // it is.
    if (line[i] == '\\' && i + 1 < line.size()) {
      fields[field] += line[++i];
    } else if (line[i] == ':') {
      ++field;
    } else {
      fields[field] += line[i];
    }
  }
  // A line with fewer than four ':' never matches: this covers blank lines and short lines.
  if (field < fields.size()) return std::nullopt;
  return fields;
}

}  // namespace

std::string pgpass_escape(std::string_view field) {
  std::string out;
  for (char c : field) {
    if (c == '\\' || c == ':') out += '\\';
    out += c;
  }
  return out;
}

std::string pgpass_with_entry(std::string_view file_text, const PgpassEntry& entry) {
  const std::array<std::string, 4> key = {entry.host, entry.port, entry.database, entry.user};
  const std::string line = pgpass_escape(entry.host) + ":" + pgpass_escape(entry.port) + ":" +
                           pgpass_escape(entry.database) + ":" + pgpass_escape(entry.user) + ":" +
                           pgpass_escape(entry.password);
  std::string out;
  bool placed = false;
  while (!file_text.empty()) {
    const auto end = file_text.find('\n');
    std::string_view current = file_text.substr(0, end);
    file_text = end == std::string_view::npos ? std::string_view() : file_text.substr(end + 1);
    std::string_view bare = current;
    // The '\r' of a CRLF line is dropped only for the comparison.
    if (bare.ends_with('\r')) bare.remove_suffix(1);
    if (key_of(bare) == key) {
      if (!placed) out += line + "\n";
      placed = true;
      continue;
    }
    // Unmatched lines are kept byte for byte. A last line without '\n' gains one.
    out += std::string(current) + "\n";
  }
  if (!placed) out += line + "\n";
  return out;
}

}  // namespace tivra::bridge
