/*
 * Turns Range headers into a ByteRange by the lenient rules. Each value is split at dashes and its
 * numbers are read strictly as unsigned decimals. The result is then clipped to the file size.
 */
#include "core/stream/byte_range.hpp"

#include <limits>
#include <vector>

namespace tivra::stream {
namespace {

constexpr std::string_view kUnit = "bytes=";

std::vector<std::string_view> split_at_dashes(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto dash = text.find('-');
    parts.push_back(text.substr(0, dash));
    if (dash == std::string_view::npos) return parts;
    text.remove_prefix(dash + 1);
  }
}

void apply_range_value(std::string_view value, std::uint64_t file_size, ByteRange& range) {
  if (value.size() <= 5 || !value.starts_with(kUnit)) return;
  const auto parts = split_at_dashes(value.substr(kUnit.size()));
  // split_at_dashes always yields at least one part, so parts[0] exists. Parts past the second are
  // ignored, so "bytes=1-2-3" reads as 1-2.
  const std::string_view first = parts[0];
  if (!first.empty()) range.start = read_range_number(first).value_or(0);
  if (parts.size() < 2 || parts[1].empty()) return;
  const auto second = read_range_number(parts[1]);
  if (first.empty() && second) {
    // The last N bytes; N = 0 leaves the start at the end of the file, which is refused.
    const std::uint64_t n = *second;
    if (n == 0) {
      range.start = file_size;
    } else {
      // For example, "bytes=-100" of a 1000-byte file gives bytes 900 to 999, and an n larger than
      // the file takes the whole file.
      range.start = n > file_size ? 0 : file_size - n;
      range.end = file_size - 1;
    }
    return;
  }
  // An unreadable end, as in "bytes=5-x", becomes the last byte.
  range.end = second.value_or(file_size - 1);
}

}  // namespace

std::optional<std::uint64_t> read_range_number(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Checked before multiplying, so a number above 2^64 − 1 is refused instead of wrapping
    // around.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

ByteRange resolve_range(std::uint64_t file_size, const Headers& headers) {
  ByteRange range;
  // For an empty file the end stays 0, and the start check below then marks every range
  // unsatisfiable.
  range.end = file_size == 0 ? 0 : file_size - 1;
  for (const auto& header : headers) {
    if (!equals_ignoring_case(header.name, "Range")) continue;
    range.status = 206;
    apply_range_value(header.value, file_size, range);
  }
  if (range.start >= file_size) {
    range.satisfiable = false;
    return range;
  }
  if (range.end >= file_size) range.end = file_size - 1;
  if (range.end < range.start) range.satisfiable = false;
  return range;
}

}  // namespace tivra::stream
