#pragma once
#include <memory>

#include "core/bridge/dispatcher.hpp"
#include "core/media/facts_cache.hpp"
#include "core/support/events.hpp"

namespace tivra::bridge {

// The page's view of a video's facts: {"duration", "width", "height" (as shown, after any
// turn), "frameRate", "videoCodec", "audioCodec", "hasSound"}; unknown numbers are null.
Json video_facts_json(const media::VideoFacts& facts);

// Registers get_video_facts (what a video file holds, read with ffprobe and kept per file
// version) and get_video_poster (a poster frame's URL, made in the background; the
// "video_poster" event follows when it is made). Posters go into the user's cache folder.
void register_video_commands(Dispatcher& dispatcher, std::shared_ptr<EventSink> events);

}  // namespace tivra::bridge
