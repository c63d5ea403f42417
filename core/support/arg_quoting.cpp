#include "core/support/arg_quoting.hpp"

namespace tivra {

std::string quote_windows_argument(std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    return std::string(arg);
  }
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      // Each backslash before a quote is doubled, and one more escapes the quote itself.
      out.append(backslashes * 2 + 1, '\\');
    } else {
      out.append(backslashes, '\\');
    }
    backslashes = 0;
    out.push_back(c);
  }
  // Backslashes before the closing quote would escape it: doubled, they stay backslashes.
  out.append(backslashes * 2, '\\');
  out.push_back('"');
  return out;
}

std::string windows_command_line(std::string_view program, const std::vector<std::string>& args) {
  std::string line = "\"" + std::string(program) + "\"";
  for (const auto& arg : args) {
    line.push_back(' ');
    line += quote_windows_argument(arg);
  }
  return line;
}

}  // namespace tivra
