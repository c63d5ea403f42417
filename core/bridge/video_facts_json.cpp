/*
 * Builds the page's JSON object from a video's facts, writing null for each missing fact. A codec
 * with empty text counts as missing, and the frame rate is worked out from the picture facts
 * through frame_rate_of.
 */
#include "core/bridge/video_facts_json.hpp"

namespace tivra::bridge {

Json video_facts_json(const media::VideoFacts& facts) {
  Json out = Json::object();
  out["duration"] = facts.duration ? Json(*facts.duration) : Json(nullptr);
  const auto& picture = facts.picture;
  out["width"] = picture ? Json(picture->shown_width()) : Json(nullptr);
  out["height"] = picture ? Json(picture->shown_height()) : Json(nullptr);
  const auto rate = picture ? media::frame_rate_of(*picture) : std::nullopt;
  out["frameRate"] = rate ? Json(*rate) : Json(nullptr);
  out["videoCodec"] = picture && !picture->codec.empty() ? Json(picture->codec) : Json(nullptr);
  out["audioCodec"] =
      facts.sound && !facts.sound->codec.empty() ? Json(facts.sound->codec) : Json(nullptr);
  out["hasSound"] = facts.has_audio();
  return out;
}

}  // namespace tivra::bridge
