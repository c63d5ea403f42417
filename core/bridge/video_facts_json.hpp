#pragma once
#include "core/media/facts_cache.hpp"
#include "core/support/json.hpp"

namespace tivra::bridge {

// The page's view of a video's facts: {"duration", "width", "height" (as shown, after any
// turn), "frameRate", "videoCodec", "audioCodec", "hasSound"}; unknown numbers are null.
Json video_facts_json(const media::VideoFacts& facts);

}  // namespace tivra::bridge
