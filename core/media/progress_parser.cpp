/*
 * Turns key=value progress lines into ProgressBlock values. take_line reads the buffered line_ and
 * keeps the output time in current_. When a progress key arrives, it returns the finished block
 * and starts a new one. An out_time text in HH:MM:SS.ffffff form is used only while the block has
 * no out_time_us yet.
 */
#include "core/media/progress_parser.hpp"

#include <charconv>

namespace tivra::media {
namespace {

std::optional<std::int64_t> whole_number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects empty text, trailing characters and out-of-range values, so "12a" or "" give nothing.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> parse_progress_time(std::string_view text) {
  // The minus sign applies to the whole time; each part after it must be non-negative.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // HH:MM:SS.ffffff
  const auto first = text.find(':');
  const auto second = first == std::string_view::npos ? first : text.find(':', first + 1);
  const auto dot = second == std::string_view::npos ? second : text.find('.', second + 1);
  // Once one separator is missing, the later finds are skipped and dot stays npos.
  if (dot == std::string_view::npos) return std::nullopt;
  const auto hours = whole_number(text.substr(0, first));
  const auto minutes = whole_number(text.substr(first + 1, second - first - 1));
  const auto seconds = whole_number(text.substr(second + 1, dot - second - 1));
  std::string_view fraction = text.substr(dot + 1);
  if (!hours || !minutes || !seconds || fraction.empty() || fraction.size() > 6 ||
      !whole_number(fraction) || *hours < 0 || *minutes < 0 || *seconds < 0) {
    return std::nullopt;
  }
  std::int64_t micros = *whole_number(fraction);
  // Pads the fraction to microseconds: "5" becomes 500000, "25" becomes 250000.
  for (std::size_t i = fraction.size(); i < 6; ++i) micros *= 10;
  // For example, 01:02:03.5 gives ((1*60+2)*60+3)*1000000+500000 = 3723500000.
  const std::int64_t total = ((*hours * 60 + *minutes) * 60 + *seconds) * 1000000 + micros;
  return negative ? -total : total;
}

std::optional<ProgressBlock> ProgressParser::take_line() {
  std::string_view line = line_;
  // Drops a trailing carriage return so that CRLF lines still match "end".
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const auto equals = line.find('=');
  std::optional<ProgressBlock> done;
  if (equals != std::string_view::npos) {
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (key == "out_time_us") {
      // "N/A" before the first frame is out; the last good value is kept.
      if (auto us = whole_number(value)) current_.out_time_us = us;
    } else if (key == "out_time" && !current_.out_time_us) {
      if (auto us = parse_progress_time(value)) current_.out_time_us = us;
    } else if (key == "progress") {
      // Only the value "end" sets end. Any other value returns the block as it stands and starts
      // an empty one.
      current_.end = value == "end";
      done = current_;
      current_ = ProgressBlock{};
    }
  }
  // Cleared on every call, whether or not the line held a key.
  line_.clear();
  return done;
}

}  // namespace tivra::media
