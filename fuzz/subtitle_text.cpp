// The subtitle file written from the clips of an export: whatever the notes hold, a reader
// finds exactly one cue per clip with a note, at well-formed times, and no note line starts a
// cue of its own. Also the text clean-up the subtitle step relies on.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/export_plan.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/text.hpp"
#include "core/support/percent.hpp"
#include "fuzz/check.hpp"

namespace {

// A double from its bits half of the time (NaN, infinities, huge and tiny values), else a
// plain clip time.
double any_time(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) {
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  return in.ConsumeIntegralInRange<int>(0, 100000) / 100.0;
}

bool digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// "HH:MM:SS,mmm" with two or more hour digits, minutes and seconds below 60.
bool well_formed_timestamp(std::string_view t) {
  const auto comma = t.rfind(',');
  if (comma == std::string_view::npos || t.size() - comma != 4 || !digits(t.substr(comma + 1))) {
    return false;
  }
  const std::string_view hms = t.substr(0, comma);
  const auto second_colon = hms.rfind(':');
  if (second_colon == std::string_view::npos) return false;
  const auto first_colon = hms.rfind(':', second_colon - 1);
  if (first_colon == std::string_view::npos || first_colon < 2) return false;
  const std::string_view h = hms.substr(0, first_colon);
  const std::string_view m = hms.substr(first_colon + 1, second_colon - first_colon - 1);
  const std::string_view s = hms.substr(second_colon + 1);
  return digits(h) && m.size() == 2 && digits(m) && m < "60" && s.size() == 2 && digits(s) &&
         s < "60";
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto lf = text.find('\n');
    FUZZ_CHECK(lf != std::string_view::npos);  // every line ends with a line feed
    lines.push_back(text.substr(0, lf));
    text.remove_prefix(lf + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tivra;
  using namespace tivra::media;
  FuzzedDataProvider in(data, size);
  std::vector<ExportClip> clips;
  std::size_t expected_cues = 0;
  const int count = in.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < count; ++i) {
    ExportClip clip;
    clip.video_path = "/v.mp4";
    clip.start = any_time(in);
    clip.end = any_time(in);
    clip.note = in.ConsumeRandomLengthString(160);
    if (takes_part(clip) && !trim_white_space(clip.note).empty()) ++expected_cues;
    clips.push_back(std::move(clip));
  }

  // Read as a subtitle reader does: number, timing line, text lines, an empty line.
  const std::string text = srt_text(clips);
  const auto lines = lines_of(text);
  std::size_t cues = 0;
  for (std::size_t i = 0; i < lines.size();) {
    FUZZ_CHECK(lines[i] == std::to_string(cues + 1));
    FUZZ_CHECK(i + 1 < lines.size());
    const std::string_view timing = lines[i + 1];
    const auto arrow = timing.find(" --> ");
    FUZZ_CHECK(arrow != std::string_view::npos);
    FUZZ_CHECK(well_formed_timestamp(timing.substr(0, arrow)));
    FUZZ_CHECK(well_formed_timestamp(timing.substr(arrow + 5)));
    i += 2;
    std::size_t text_lines = 0;
    for (; i < lines.size() && !lines[i].empty(); ++i, ++text_lines) {
      // A reader also breaks lines at a carriage return.
      FUZZ_CHECK(lines[i].find('\r') == std::string_view::npos);
      FUZZ_CHECK(!reads_as_timing_line(lines[i]));
    }
    FUZZ_CHECK(text_lines >= 1);
    FUZZ_CHECK(i < lines.size());  // the empty line that ends the cue
    ++i;
    ++cues;
  }
  FUZZ_CHECK(cues == expected_cues);

  // The UTF-8 clean-up of paths and texts gives valid UTF-8 and keeps what was valid.
  for (const auto& clip : clips) {
    const std::string clean = lossy_utf8(clip.note);
    FUZZ_CHECK(is_valid_utf8(clean));
    if (is_valid_utf8(clip.note)) FUZZ_CHECK(clean == clip.note);
    burn_in_filter(clip.note);
  }
  return 0;
}
