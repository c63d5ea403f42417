/*
 * Holds the pure steps of the fast cut. It builds ffprobe's arguments for the packets over the
 * clips' spans and parses the JSON answer into a stream shape and a sorted picture list. It checks
 * that the shapes allow copying, then splits each clip into copied and encoded picture runs. It
 * builds the FFmpeg arguments that write each run as an MPEG-TS piece, cut and join the sound in
 * one filter graph, and join the pieces with the concat reader. The caller runs these in that
 * order, and the shape from the parse feeds the refusal check, the rate and the encode arguments.
 */
#include "core/media/fast_cut_plan.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "core/media/export_plan.hpp"
#include "core/media/text.hpp"
#include "core/support/number_text.hpp"

namespace tivra::media {
namespace {
using Json = nlohmann::json;

// How far a time may be off a picture's time and still name it.
constexpr double kTimeSlack = 0.001;

// Accepts either a JSON number or a number written as text. Text with trailing characters, or a
// value that is not finite, gives none.
std::optional<double> answer_number(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (!it->is_string()) return std::nullopt;
  const std::string text = it->get<std::string>();
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The empty check matters: strtod on "" stops at the start, which is also the end, so without it
  // "" would read as 0.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string answer_text(const Json& object, const char* key) {
  const auto it = object.find(key);
  // A missing or non-string field gives empty text. The refusal check then rejects the shape, for
  // example for an empty codec or pix_fmt.
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void add_args(std::vector<std::string>& to, std::initializer_list<std::string> more) {
  to.insert(to.end(), more.begin(), more.end());
}

// A seek a quarter of a picture past `time`: lands on that picture whatever the rounding.
std::string just_after(double time, double fps) {
  // For example, at 25 fps this adds 0.01 s to the key frame's time.
  return shortest_decimal(time + 0.25 / fps);
}

}  // namespace

FrameRange clip_frames(const std::vector<FramePoint>& frames, double fps, double start,
                       double end) {
  if (frames.empty()) return {};
  // The last picture at or before the start; the first one when the clip starts before it.
  const auto after_start =
      std::upper_bound(frames.begin(), frames.end(), start + kTimeSlack,
                       [](double t, const FramePoint& f) { return t < f.time; });
  const std::size_t first = after_start == frames.begin()
                                ? 0
                                : static_cast<std::size_t>(after_start - frames.begin()) - 1;
  // The length in pictures is rounded and at least 1: from 1.0 to 3.0 at 25 fps gives 50. It is
  // then clamped to the pictures left.
  const double count = std::max(1.0, std::round((end - start) * fps));
  const double left = static_cast<double>(frames.size() - first);
  return {first, first + static_cast<std::size_t>(std::min(count, left))};
}

std::vector<CutSegment> plan_clip_segments(const std::vector<FramePoint>& frames, double fps,
                                           double start, double end) {
  const FrameRange range = clip_frames(frames, fps, start, end);
  if (range.first >= range.last) return {};
  std::optional<std::size_t> first_key;
  std::optional<std::size_t> last_key;
  for (std::size_t i = range.first; i < range.last; ++i) {
    if (!frames[i].key) continue;
    if (!first_key) first_key = i;
    last_key = i;
  }
  using Kind = CutSegment::Kind;
  // With no key frame inside the range, the whole clip is encoded as one segment.
  if (!first_key) return {{Kind::encode, range.first, range.last - range.first}};

  std::vector<CutSegment> segments;
  if (*first_key > range.first) {
    segments.push_back({Kind::encode, range.first, *first_key - range.first});
  }
  // The last group is whole when the picture after the clip starts the next one.
  const bool last_group_whole = range.last < frames.size() && frames[range.last].key;
  // Trace with range [10,60) and keys at 12 and 36. When picture 60 is a key, [12,60) is copied.
  // Otherwise [12,36) is copied and [36,60) is encoded.
  const std::size_t copied_to = last_group_whole ? range.last : *last_key;
  // When there is only one key and its group is not whole, copied_to equals first_key, so nothing
  // is copied and everything from that key is encoded.
  if (copied_to > *first_key) segments.push_back({Kind::copy, *first_key, copied_to - *first_key});
  if (copied_to < range.last) {
    segments.push_back({Kind::encode, copied_to, range.last - copied_to});
  }
  return segments;
}

// strtod lets decimals through, so "29.97" reads as 29.97, and no upper limit is applied.
std::optional<double> frames_per_second(std::string_view rate) {
  const auto slash = rate.find('/');
  const std::string top(rate.substr(0, slash));
  const std::string bottom(slash == std::string_view::npos ? "1" : rate.substr(slash + 1));
  char* end = nullptr;
  const double n = std::strtod(top.c_str(), &end);
  if (top.empty() || end != top.c_str() + top.size()) return std::nullopt;
  const double d = std::strtod(bottom.c_str(), &end);
  if (bottom.empty() || end != bottom.c_str() + bottom.size()) return std::nullopt;
  // The negated comparisons also refuse NaN. A zero or negative part gives none, so "0/0" does
  // too.
  if (!(n > 0) || !(d > 0) || !std::isfinite(n / d)) return std::nullopt;
  return n / d;
}

std::optional<std::string> x264_profile(std::string_view profile) {
  // Maps ffprobe's profile names to the names libx264 takes for -profile:v. Any other name gives
  // none.
  static const std::map<std::string_view, std::string_view> kProfiles = {
      {"Constrained Baseline", "baseline"},
      {"Baseline", "baseline"},
      {"Main", "main"},
      {"High", "high"},
      {"High 10", "high10"},
      {"High 4:2:2", "high422"},
      {"High 4:4:4 Predictive", "high444"},
  };
  const auto it = kProfiles.find(profile);
  if (it == kProfiles.end()) return std::nullopt;
  return std::string(it->second);
}

std::optional<std::string> fast_cut_refusal(const std::vector<StreamShape>& shapes) {
  if (shapes.empty()) return "there are no pictures to copy";
  const StreamShape& first = shapes.front();
  for (const StreamShape& shape : shapes) {
    if (shape.codec != "h264") return "the pictures are " + shape.codec + ", not H.264";
    if (!x264_profile(shape.profile))
      return "the encoder does not make the profile " + shape.profile;
    // The defaulted comparison covers every field, level and reorder delay included, so every
    // source must match the first exactly.
    if (!(shape == first)) {
      return "the sources differ in codec, profile, size, picture format, time base or rate";
    }
  }
  // The base and average rate texts must be the same characters, so "30/1" against "30000/1001" is
  // refused.
  if (!frames_per_second(first.frame_rate) || first.frame_rate != first.avg_frame_rate) {
    return "the picture rate is not constant";
  }
  // Delays 0 to 2 are the ones encode_segment_args can reproduce with its -bf settings.
  if (first.reorder_delay < 0 || first.reorder_delay > 2) {
    return "the encoder cannot match the pictures' B-frames";
  }
  if (first.width <= 0 || first.height <= 0 || first.pix_fmt.empty()) {
    return "the picture's size or format is not known";
  }
  return std::nullopt;
}

std::vector<std::string> fast_cut_probe_args(const std::string& path,
                                             const std::vector<std::pair<double, double>>& spans) {
  std::string intervals;
  for (const auto& [start, end] : spans) {
    if (!intervals.empty()) intervals += ',';
    // Negative starts, such as a clip start less one second, are clamped to 0. Each span becomes
    // start%end, with commas between spans.
    intervals += shortest_decimal(std::max(0.0, start)) + '%' + shortest_decimal(end);
  }
  std::vector<std::string> args = {"-v",
                                   "error",
                                   "-select_streams",
                                   "v:0",
                                   "-show_entries",
                                   "stream=codec_name,profile,level,width,height,pix_fmt,"
                                   "time_base,r_frame_rate,avg_frame_rate:packet=pts_time,"
                                   "dts_time,flags"};
  // With no spans, -read_intervals is left out and ffprobe reads the whole file.
  if (!intervals.empty()) add_args(args, {"-read_intervals", intervals});
  add_args(args, {"-of", "json", path});
  return args;
}

std::optional<ProbedStream> parse_fast_cut_probe(std::string_view json) {
  // Parsing does not throw. Bad JSON gives a discarded value, which is not an object, so the
  // result is none.
  const Json root = Json::parse(json, nullptr, false);
  if (!root.is_object()) return std::nullopt;
  const auto streams = root.find("streams");
  if (streams == root.end() || !streams->is_array() || streams->empty()) return std::nullopt;
  // Only the first stream is read, matching the probe's -select_streams v:0.
  const Json& stream = streams->front();
  if (!stream.is_object()) return std::nullopt;
  ProbedStream probed;
  StreamShape& shape = probed.shape;
  shape.codec = answer_text(stream, "codec_name");
  shape.profile = answer_text(stream, "profile");
  shape.level = static_cast<int>(answer_number(stream, "level").value_or(0));
  shape.width = static_cast<int>(answer_number(stream, "width").value_or(0));
  shape.height = static_cast<int>(answer_number(stream, "height").value_or(0));
  shape.pix_fmt = answer_text(stream, "pix_fmt");
  shape.time_base = answer_text(stream, "time_base");
  shape.frame_rate = answer_text(stream, "r_frame_rate");
  shape.avg_frame_rate = answer_text(stream, "avg_frame_rate");
  // An unreadable rate leaves fps at 0, which turns off the delay measurement below.
  const double fps = frames_per_second(shape.frame_rate).value_or(0);

  std::optional<int> delay;
  std::optional<double> last_key;
  const auto packets = root.find("packets");
  if (packets != root.end() && packets->is_array()) {
    for (const Json& packet : *packets) {
      if (!packet.is_object()) continue;
      const auto pts = answer_number(packet, "pts_time");
      if (!pts) continue;
      const bool key = answer_text(packet, "flags").find('K') != std::string::npos;
      if (key) {
        last_key = *pts;
      } else if (last_key && *pts < *last_key) {
        probed.open_groups = true;
      }
      if (key && !delay && fps > 0) {
        if (const auto dts = answer_number(packet, "dts_time")) {
          // Taken from the first key packet that has a decoding time. For example, pts 0.08, dts 0
          // and fps 25 give (0.08 − 0) × 25 = 2.
          delay = static_cast<int>(std::lround((*pts - *dts) * fps));
        }
      }
      probed.frames.push_back({*pts, key});
    }
  }
  shape.reorder_delay = delay.value_or(0);
  // The sort puts the pictures into presentation order, which clip_frames' binary search needs.
  std::sort(probed.frames.begin(), probed.frames.end(),
            [](const FramePoint& a, const FramePoint& b) { return a.time < b.time; });
  // Spans read twice give the same picture twice.
  probed.frames.erase(std::unique(probed.frames.begin(), probed.frames.end(),
                                  [](const FramePoint& a, const FramePoint& b) {
                                    // unique removes only neighbours, and the sort places the
                                    // repeats from overlapping spans next to each other. Times
                                    // within a microsecond count as one picture.
                                    return std::abs(a.time - b.time) < 1e-6;
                                  }),
                      probed.frames.end());
  return probed;
}

std::vector<std::string> copy_segment_args(const std::string& source, double key_time,
                                           std::size_t count, double fps,
                                           const std::string& piece) {
  // A seek just past the key frame starts the copy at that key frame.
  return {"-y",
          "-v",
          "error",
          "-ss",
          just_after(key_time, fps),
          "-i",
          source,
          "-map",
          "0:v:0",
          "-an",
          "-sn",
          "-dn",
          "-c:v",
          "copy",
          "-bsf:v",
          "h264_mp4toannexb",
          "-frames:v",
          std::to_string(count),
          "-f",
          "mpegts",
          piece};
}

std::vector<std::string> encode_segment_args(const std::string& source, double from,
                                             std::size_t count, double fps,
                                             const StreamShape& shape, const std::string& piece) {
  std::vector<std::string> args = {"-y", "-v", "error"};
  // Pictures before the seek are decoded and dropped: a quarter picture early keeps the
  // picture at `from`.
  if (from - 0.25 / fps > 0) add_args(args, {"-ss", shortest_decimal(from - 0.25 / fps)});
  add_args(args,
           {"-i", source, "-map", "0:v:0", "-an", "-sn", "-dn", "-frames:v", std::to_string(count),
            "-c:v", "libx264", "-preset", "superfast", "-crf", "16", "-profile:v",
            x264_profile(shape.profile).value_or("high"), "-pix_fmt", shape.pix_fmt});
  if (shape.level > 0) {
    // ffprobe reports the level times ten, so 41 becomes 4.1.
    add_args(args, {"-level:v", shortest_decimal(shape.level / 10.0)});
  }
  // The same decoding delay as the copied pictures, so the joined timestamps keep rising.
  switch (shape.reorder_delay) {
    case 0:
      add_args(args, {"-bf", "0"});
      break;
    case 1:
      add_args(args, {"-bf", "3", "-b-pyramid", "none"});
      break;
    default:
      add_args(args, {"-bf", "3", "-b-pyramid", "normal"});
      break;
  }
  add_args(args, {"-f", "mpegts", piece});
  return args;
}

SoundRun fast_cut_sound_run(const std::vector<SoundSpan>& spans, int sample_rate,
                            const std::string& channel_layout, const std::string& graph_path,
                            const std::string& sound_file) {
  SoundRun run;
  std::vector<std::string> inputs;
  std::string joined;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const SoundSpan& span = spans[k];
    auto at = std::find(inputs.begin(), inputs.end(), span.source);
    // Each distinct source is one FFmpeg input. Spans from the same file reuse its index, so two
    // spans of one file both read [0:a:0].
    if (at == inputs.end()) at = inputs.insert(inputs.end(), span.source);
    const std::size_t input = static_cast<std::size_t>(at - inputs.begin());
    const std::string label = "[a" + std::to_string(k) + "]";
    // atrim cuts the span and asetpts restarts its time at zero. aresample and aformat bring every
    // span to one rate and layout so that concat accepts them.
    run.graph += "[" + std::to_string(input) + ":a:0]atrim=start=" + shortest_decimal(span.start) +
                 ":end=" + shortest_decimal(span.end) +
                 ",asetpts=PTS-STARTPTS,aresample=" + std::to_string(sample_rate) +
                 ",aformat=sample_rates=" + std::to_string(sample_rate) +
                 ":channel_layouts=" + channel_layout + label + ";\n";
    joined += label;
  }
  // The labels are concatenated in span order into [a], with no video.
  run.graph += joined + "concat=n=" + std::to_string(spans.size()) + ":v=0:a=1[a]\n";
  run.args = {"-y", "-v", "error"};
  for (const auto& input : inputs) add_args(run.args, {"-i", input});
  // The graph is read from graph_path, so the caller must write run.graph there before the run
  // starts.
  add_args(run.args, {"-filter_complex_script", graph_path, "-map", "[a]", "-c:a", "aac", "-b:a",
                      "192k", "-f", "mp4", sound_file});
  return run;
}

std::string timed_join_list_text(
    const std::vector<std::pair<std::filesystem::path, double>>& pieces) {
  std::string out;
  for (const auto& [piece, seconds] : pieces) {
    out += join_list_text({piece});
    // The duration line after each piece gives its exact length, so the next piece starts where
    // this one ends.
    out += "duration " + shortest_decimal(seconds) + "\n";
  }
  return out;
}

std::vector<std::string> fast_cut_join_args(const std::string& list_path,
                                            const std::optional<std::string>& sound_file,
                                            const std::string& output_path) {
  // -safe 0 lets the list name absolute paths.
  std::vector<std::string> args = {"-y", "-f", "concat", "-safe", "0", "-i", list_path};
  if (sound_file) add_args(args, {"-i", *sound_file});
  add_args(args, {"-map", "0:v:0"});
  if (sound_file) add_args(args, {"-map", "1:a:0"});
  // Everything is stream-copied. +faststart moves the MP4 index to the front of the file.
  add_args(args, {"-c", "copy", "-movflags", "+faststart", output_path});
  return args;
}

}  // namespace tivra::media
