#pragma once
#include <map>
#include <memory>
#include <string>

#include "core/support/events.hpp"
#include "devserver/http_front.hpp"

namespace tivra::devserver {

// The test route of the event channel:
//   POST /__test/events/emit {"name": text, "count": n}  emits n events {"index": i} of that
//   name from a thread of their own, one right after another, and answers at once.
std::map<std::string, DevRoute> event_test_routes(std::shared_ptr<EventSink> events);

}  // namespace tivra::devserver
