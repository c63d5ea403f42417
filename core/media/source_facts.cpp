/*
 * Turns the JSON that ffprobe prints for probe_args into the facts the single-pass export needs.
 * parse_source_facts walks the streams once. The first video stream with a positive size that is
 * not an attached cover picture gives the index, the size (swapped on a quarter turn) and the
 * rate. The first audio stream with a positive sample rate gives the sound. The helpers read
 * fields leniently, giving 0 or an empty string when a key is missing or has another type.
 */
#include "core/media/source_facts.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace tivra::media {
namespace {
using Json = nlohmann::json;

// ffprobe may write numbers as strings, so those are read with atoi; any other type counts as 0.
int int_field(const Json& stream, const char* key) {
  const auto it = stream.find(key);
  if (it == stream.end()) return 0;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_string()) return std::atoi(it->get<std::string>().c_str());
  return 0;
}

std::string text_field(const Json& stream, const char* key) {
  const auto it = stream.find(key);
  return it != stream.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "30000/1001" -> that rate when it is a plausible picture rate, else none.
std::optional<std::string> usable_rate(const std::string& text) {
  long long num = 0;
  long long den = 0;
  char tail = 0;
  // The trailing %c catches anything after the denominator, so "30/1x" converts three fields and
  // is refused.
  if (std::sscanf(text.c_str(), "%lld/%lld%c", &num, &den, &tail) != 2) return std::nullopt;
  if (num <= 0 || den <= 0) return std::nullopt;
  const double rate = static_cast<double>(num) / static_cast<double>(den);
  if (rate < 1 || rate > 240) return std::nullopt;
  return std::to_string(num) + "/" + std::to_string(den);
}

bool quarter_turn(const Json& stream) {
  const auto list = stream.find("side_data_list");
  if (list == stream.end() || !list->is_array()) return false;
  for (const auto& side : *list) {
    const auto rotation = side.find("rotation");
    if (side.is_object() && rotation != side.end() && rotation->is_number()) {
      // A rotation of 90, -90 or 270 rounds to an odd number of quarter turns, so width and height
      // swap; 180 gives 2 and keeps them. Only the first entry with a numeric rotation counts.
      const long turns = std::lround(rotation->get<double>() / 90);
      return turns % 2 != 0;
    }
  }
  return false;
}

bool cover_picture(const Json& stream) {
  const auto disposition = stream.find("disposition");
  return disposition != stream.end() && disposition->is_object() &&
         disposition->value("attached_pic", 0) != 0;
}

std::string layout_name(const Json& stream) {
  const std::string named = text_field(stream, "channel_layout");
  if (!named.empty() && named != "unknown") return named;
  return int_field(stream, "channels") == 1 ? "mono" : "stereo";
}

}  // namespace

std::vector<std::string> probe_args(const std::string& path) {
  return {"-v",
          "error",
          "-show_entries",
          "stream=index,codec_type,width,height,r_frame_rate,avg_frame_rate,sample_rate,channels,"
          "channel_layout:stream_disposition=attached_pic:stream_side_data=rotation",
          "-of",
          "json",
          path};
}

std::optional<SourceFacts> parse_source_facts(std::string_view json) {
  // Parsed without exceptions: malformed text gives a discarded value, which is not an object, so
  // the result is none.
  const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
  if (!doc.is_object() || !doc.contains("streams") || !doc["streams"].is_array()) {
    return std::nullopt;
  }
  std::optional<SourceFacts> facts;
  std::optional<AudioFacts> audio;
  for (const Json& stream : doc["streams"]) {
    if (!stream.is_object()) continue;
    const std::string type = text_field(stream, "codec_type");
    if (type == "video" && !facts && !cover_picture(stream)) {
      SourceFacts f;
      f.video_stream = int_field(stream, "index");
      f.width = int_field(stream, "width");
      f.height = int_field(stream, "height");
      // A video stream without a size leaves facts empty, so a later video stream can still be
      // taken.
      if (f.width <= 0 || f.height <= 0) continue;
      if (quarter_turn(stream)) std::swap(f.width, f.height);
      auto rate = usable_rate(text_field(stream, "r_frame_rate"));
      if (!rate) rate = usable_rate(text_field(stream, "avg_frame_rate"));
      f.frame_rate = rate.value_or("25/1");
      facts = f;
    } else if (type == "audio" && !audio) {
      const int sample_rate = int_field(stream, "sample_rate");
      if (sample_rate <= 0) continue;
      audio = AudioFacts{int_field(stream, "index"), sample_rate, layout_name(stream)};
    }
  }
  // Sound is kept only alongside a picture, so an audio-only file gives none.
  if (facts) facts->audio = audio;
  return facts;
}

}  // namespace tivra::media
