#pragma once
#include <string_view>

#include "core/support/json.hpp"

namespace tivra {

// Sends named events with a JSON payload from the core to the page. `emit` may be called at
// any time and from any thread; the page receives the events in the order they were emitted.
class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual void emit(std::string_view name, const Json& payload) = 0;
};

// A sink for work that has no page to report to: its events go nowhere.
class DroppedEvents final : public EventSink {
 public:
  void emit(std::string_view, const Json&) override {}
};

}  // namespace tivra
