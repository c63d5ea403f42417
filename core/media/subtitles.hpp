#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/media/export_clip.hpp"

// Notes as SubRip subtitles on the export timeline, and the filter that burns them in.
namespace tivra::media {

// "HH:MM:SS,mmm" with each part cut, never rounded; hours take as many digits as they need.
std::string srt_timestamp(double seconds);

// Removes Unicode white space at both ends of UTF-8 text.
std::string_view trim_white_space(std::string_view text);

// Whether a line would be read as the timing line of a cue ("00:00:01,000 --> 00:00:02,000"):
// before its first "-->" stand only digits, colons, commas, points, signs and blanks, with at
// least one digit and one colon, as lenient readers accept them.
bool reads_as_timing_line(std::string_view line);

// One cue per clip that takes part in the export and has a non-blank note, timed where the
// clip sits in the joined video. Lines end with "\n"; no cue gives an empty text. A note can
// never start a cue of its own: it is split into lines at line feeds and carriage returns,
// blank lines are left out (so each is a single line break) and in a line that reads as a
// timing line every "-->" becomes "→".
std::string srt_text(const std::vector<ExportClip>& clips);

// The path as a value inside a single-quoted option of an FFmpeg filter graph: the option
// parser's specials (\ ' :) are escaped with a backslash, and every quote then also closes
// and reopens the graph-level quotation ('\'').
std::string filter_safe_path(std::string_view path);

// subtitles='<path>':force_style='<the fixed style>'
std::string burn_in_filter(std::string_view subtitle_path);

}  // namespace tivra::media
