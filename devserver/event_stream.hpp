#pragma once
#include <microhttpd.h>

#include <memory>
#include <optional>
#include <string_view>

#include "core/bridge/event_hub.hpp"

namespace tivra::devserver {

// What a page asks to be sent again when it (re)connects: the events after the one numbered
// by `last_event_id` ("Last-Event-ID"), emitted at or after `since_ms` ("X-Tivra-Since",
// milliseconds since the epoch, when the page began to listen). Nothing without `since_ms`
// or when either is not a number.
std::optional<bridge::Replay> replay_from_headers(const char* last_event_id, const char* since_ms);

// Queues the answer of "/events": the core's events as a stream of Server-Sent Events, one
// "id: n" "data: {"event", "payload"}" block per event, for as long as the browser reads. It
// begins with a comment, so the browser knows at once that its events are being kept for it.
MHD_Result queue_event_stream(MHD_Connection* connection, std::shared_ptr<bridge::EventHub> hub);

}  // namespace tivra::devserver
