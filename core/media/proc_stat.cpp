/*
 * Parses the state and the parent's number out of a /proc stat line.
 */
#include "core/media/proc_stat.hpp"

#include <charconv>

namespace tivra::media {

std::optional<ProcStat> read_proc_stat(std::string_view text) {
  // The last ") " marks the end of the name: "42 (a) b) S 7 1" gives state S and parent 7.
  const auto close = text.rfind(") ");
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(close + 2);
  // "S 1234 ...": the state, one space, the parent's number.
  if (rest.size() < 3 || rest[1] != ' ') return std::nullopt;
  ProcStat stat;
  stat.state = rest[0];
  rest.remove_prefix(2);
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), stat.parent);
  // The number must be followed by a space or end the text.
  if (error != std::errc() || end == rest.data() ||
      (end != rest.data() + rest.size() && *end != ' ')) {
    return std::nullopt;
  }
  return stat;
}

}  // namespace tivra::media
