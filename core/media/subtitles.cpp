#include "core/media/subtitles.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/media/drawing_plan.hpp"
#include "core/media/export_plan.hpp"
#include "core/media/text.hpp"

namespace tivra::media {
namespace {

// A part of a timestamp, limited to an unsigned 32-bit number (NaN counts as 0).
std::uint32_t saturate(double value) {
  if (!(value > 0)) return 0;
  if (value >= 4294967295.0) return 4294967295u;
  return static_cast<std::uint32_t>(value);
}

// The Unicode White_Space code point the UTF-8 text starts with (length in bytes), or 0.
std::size_t leading_space(std::string_view s) {
  if (s.empty()) return 0;
  const auto c = static_cast<unsigned char>(s[0]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  auto at = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; };
  if (c == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;
  if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;  // U+1680
  if (c == 0xE2 && at(1) == 0x80) {
    const unsigned c2 = at(2);
    // U+2000..U+200A, U+2028, U+2029, U+202F
    if ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF) return 3;
  }
  if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;  // U+3000
  return 0;
}

// The length in bytes of the White_Space code point the text ends with, or 0.
std::size_t trailing_space(std::string_view s) {
  for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len) {
    const std::string_view tail = s.substr(s.size() - len);
    const auto first = static_cast<unsigned char>(tail[0]);
    if ((first & 0xC0) == 0x80) continue;  // not the start of a code point yet
    return leading_space(tail) == len ? len : 0;
  }
  return 0;
}

// The note's line as written into a cue: a line that a subtitle reader would take for the
// timing line of a new cue gets its arrows drawn as a single arrow character instead.
std::string cue_line(std::string_view line) {
  if (!reads_as_timing_line(line)) return std::string(line);
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t arrow = line.find("-->", at);
    out += line.substr(at, arrow == std::string_view::npos ? std::string_view::npos : arrow - at);
    if (arrow == std::string_view::npos) return out;
    out += "\xE2\x86\x92";  // →
    at = arrow + 3;
  }
}

}  // namespace

bool reads_as_timing_line(std::string_view line) {
  const std::size_t arrow = line.find("-->");
  if (arrow == std::string_view::npos) return false;
  bool digit = false;
  bool colon = false;
  for (char c : line.substr(0, arrow)) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == ':') {
      colon = true;
    } else if (c != ',' && c != '.' && c != '+' && c != '-' && c != ' ' && c != '\t') {
      return false;
    }
  }
  return digit && colon;
}

std::string srt_timestamp(double t) {
  const auto hours = saturate(std::floor(t / 3600));
  const auto minutes = saturate(std::floor(std::fmod(t, 3600) / 60));
  const auto seconds = saturate(std::floor(std::fmod(t, 60)));
  const auto millis = saturate(std::floor(std::fmod(t, 1) * 1000));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u,%03u", hours, minutes, seconds, millis);
  return buf;
}

std::string_view trim_white_space(std::string_view text) {
  while (std::size_t n = leading_space(text)) text.remove_prefix(n);
  while (std::size_t n = trailing_space(text)) text.remove_suffix(n);
  return text;
}

std::string srt_text(const std::vector<ExportClip>& clips) {
  std::string out;
  double running = 0;
  unsigned cue = 1;
  for (const auto& clip : clips) {
    if (!takes_part(clip)) continue;
    const double start = running;
    // A clip's drawings hold the picture: its cue lasts as long as the clip with its holds.
    const double end = start + held_length(clip);
    running = end;
    const std::string_view note = trim_white_space(clip.note);
    if (note.empty()) continue;
    out += std::to_string(cue++) + "\n";
    out += srt_timestamp(start) + " --> " + srt_timestamp(end) + "\n";
    // Each line trimmed, which also drops the carriage return of a CRLF ending. A subtitle
    // reader also breaks lines at a lone carriage return, and a blank line would end the cue
    // early, so lines are split at either and blank ones are left out; the note's text stays
    // otherwise as typed.
    std::size_t begin = 0;
    for (;;) {
      const std::size_t end = note.find_first_of("\r\n", begin);
      const std::string_view line = trim_white_space(
          note.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
      if (!line.empty()) out += cue_line(line) + "\n";
      if (end == std::string_view::npos) break;
      begin = end + 1;
    }
    out += "\n";
  }
  return out;
}

std::string filter_safe_path(std::string_view path) {
  std::string out;
  for (char c : lossy_utf8(path)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case ':':
        out += "\\:";
        break;
      case '\'':
        // \' for the option parser, written as \ then '\'' inside the graph's quotation.
        out += "\\'\\''";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string burn_in_filter(std::string_view subtitle_path) {
  return "subtitles='" + filter_safe_path(subtitle_path) +
         "':force_style='FontName=Arial,FontSize=28,PrimaryColour=&H00FFFFFF,"
         "OutlineColour=&H00000000,BorderStyle=1,Outline=2,Shadow=2,Alignment=2,MarginV=20'";
}

}  // namespace tivra::media
