#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/support/events.hpp"

namespace tivra::bridge {

// One event as a front hands it on: its number (1, 2, … in the order emitted) and its text
// {"event": name, "payload": …}.
struct EmittedEvent {
  std::uint64_t id = 0;
  std::string text;

  bool operator==(const EmittedEvent&) const = default;
};

// One reader's events, oldest first.
class EventQueue {
 public:
  // Takes every event queued so far; empty when there is none.
  std::vector<EmittedEvent> take();
  // Waits up to `timeout` for an event, then takes as take() does.
  std::vector<EmittedEvent> wait_take(std::chrono::milliseconds timeout);

 private:
  friend class EventHub;
  // Queues one event; answers whether the queue was empty before.
  bool push(EmittedEvent event);

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<EmittedEvent> events_;
};

// Which recently emitted events a new reader receives first: those numbered after `after`
// and emitted at or after `since`. A front that (re)connects for a page names the last event
// the page got and the moment it began to listen: the page then misses nothing emitted while
// it listened, however long its connection took, and gets nothing emitted before.
struct Replay {
  std::uint64_t after = 0;
  std::chrono::system_clock::time_point since;
};

// The event channel from the core to the page: the core emits, each front reads. Every reader
// receives every event emitted while it reads, in the order emitted (the order in which emit
// calls from any threads took the hub). The most recent events are kept a short while, so a
// reader that connects late can ask for them again (see Replay).
class EventHub final : public EventSink {
 public:
  // At most the last `kept_limit` events are kept, none longer than `kept_age`.
  explicit EventHub(std::size_t kept_limit = 4096,
                    std::chrono::milliseconds kept_age = std::chrono::seconds(10))
      : kept_limit_(kept_limit), kept_age_(kept_age) {}

  void emit(std::string_view name, const Json& payload) override;

  // A new reader, which receives the events emitted from now on, after those `replay` asks
  // for. `ready`, when given, is called (on the emitting thread, outside the hub's locks)
  // each time the reader's queue stops being empty.
  std::shared_ptr<EventQueue> subscribe(std::function<void()> ready = {},
                                        std::optional<Replay> replay = std::nullopt);
  // Ends a reader.
  void unsubscribe(const std::shared_ptr<EventQueue>& queue);

 private:
  struct Reader {
    std::shared_ptr<EventQueue> queue;
    std::function<void()> ready;
  };
  struct Kept {
    EmittedEvent event;
    std::chrono::system_clock::time_point emitted;
  };

  const std::size_t kept_limit_;
  const std::chrono::milliseconds kept_age_;
  std::mutex mutex_;
  std::uint64_t last_id_ = 0;
  std::vector<Reader> readers_;
  std::deque<Kept> kept_;
};

// The text of one event as the page receives it: {"event": name, "payload": payload}.
std::string event_text(std::string_view name, const Json& payload);

}  // namespace tivra::bridge
