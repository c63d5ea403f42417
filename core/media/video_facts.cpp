/*
 * Reads ffprobe's JSON answer into VideoFacts: the container's duration and format names, the
 * first real picture stream and the first sound stream. Small helpers read a key as a number, a
 * whole number or text, and give absent, 0 or empty when the key is missing or of the wrong kind,
 * so a partial answer still yields facts. The stream loop fills each kind once and skips streams
 * it cannot use.
 */
#include "core/media/video_facts.hpp"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace tivra::media {
namespace {
using Json = nlohmann::json;

// ffprobe writes some numbers as JSON numbers and others as text.
std::optional<double> number(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    const std::string text = it->get<std::string>();
    char* end = nullptr;
    // The text counts only when strtod consumes all of it and the value is finite: "25" passes,
    // while "N/A", "12s" and "inf" are refused.
    const double value = std::strtod(text.c_str(), &end);
    if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(value)) return value;
  }
  return std::nullopt;
}

int whole(const Json& object, const char* key) {
  const auto value = number(object, key);
  // Values of 1e9 or more in size become 0 so the cast stays inside int; fractions are cut toward
  // zero, 29.97 giving 29.
  return value && std::abs(*value) < 1e9 ? static_cast<int>(*value) : 0;
}

std::string text(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The turn a player applies, from the display matrix (or the old "rotate" tag), as 0-359.
int rotation(const Json& stream) {
  std::optional<double> degrees;
  if (const auto list = stream.find("side_data_list"); list != stream.end() && list->is_array()) {
    for (const auto& side : *list) {
      // The first side-data entry that carries a "rotation" wins; later entries are not read.
      if (side.is_object() && (degrees = number(side, "rotation"))) break;
    }
  }
  if (!degrees) {
    if (const auto tags = stream.find("tags"); tags != stream.end() && tags->is_object()) {
      degrees = number(*tags, "rotate");
    }
  }
  if (!degrees) return 0;
  // Rounds to the nearest quarter turn and folds it into 0-359. Example: -90 gives quarter -1, (-1
  // % 4 + 4) % 4 = 3, so 270; 45 rounds to 1, giving 90.
  const long quarter = std::lround(*degrees / 90);
  return static_cast<int>(((quarter % 4) + 4) % 4 * 90);
}

bool cover_image(const Json& stream) {
  const auto disposition = stream.find("disposition");
  return disposition != stream.end() && disposition->is_object() &&
         whole(*disposition, "attached_pic") != 0;
}

}  // namespace

std::vector<std::string> video_facts_args(const std::string& path) {
  return {"-v", "error", "-show_streams", "-show_format", "-of", "json", path};
}

std::optional<VideoFacts> parse_video_facts(std::string_view json) {
  // Parsing with exceptions off turns bad JSON into a discarded value, which is not an object, so
  // the answer is none.
  const Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto streams = doc.find("streams");
  if (streams == doc.end() || !streams->is_array() || streams->empty()) return std::nullopt;

  VideoFacts facts;
  if (const auto format = doc.find("format"); format != doc.end() && format->is_object()) {
    facts.duration = number(*format, "duration");
    facts.format = text(*format, "format_name");
  }
  for (const Json& stream : *streams) {
    if (!stream.is_object()) continue;
    const std::string type = text(stream, "codec_type");
    // Attached pictures such as album art are skipped, so a sound file with a cover does not count
    // as having a picture.
    if (type == "video" && !facts.picture && !cover_image(stream)) {
      PictureFacts p;
      p.index = whole(stream, "index");
      p.codec = text(stream, "codec_name");
      p.width = whole(stream, "width");
      p.height = whole(stream, "height");
      p.rotation = rotation(stream);
      p.frame_rate = text(stream, "r_frame_rate");
      p.avg_frame_rate = text(stream, "avg_frame_rate");
      // A stream with no positive size leaves the slot open, so a later video stream can still
      // fill it.
      if (p.width > 0 && p.height > 0) facts.picture = p;
    } else if (type == "audio" && !facts.sound) {
      SoundFacts s;
      s.index = whole(stream, "index");
      s.codec = text(stream, "codec_name");
      s.sample_rate = whole(stream, "sample_rate");
      s.channels = whole(stream, "channels");
      s.channel_layout = text(stream, "channel_layout");
      // Likewise a sound stream without a positive sample rate is ignored and the next one may be
      // taken.
      if (s.sample_rate > 0) facts.sound = s;
    }
  }
  return facts;
}

}  // namespace tivra::media
