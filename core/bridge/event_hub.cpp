/*
 * Fans events out to subscribers as JSON texts. Each subscriber owns an EventQueue that it drains
 * with take or wait_take. EventHub::emit numbers each event, pushes it to every reader's queue,
 * and keeps recent events, bounded by count and age, so a later subscriber can ask for a replay of
 * those it missed. Wake-up callbacks fire only when a queue goes from empty to non-empty, and they
 * run after the hub's lock is released.
 */
#include "core/bridge/event_hub.hpp"

#include <algorithm>

namespace tivra::bridge {

std::string event_text(std::string_view name, const Json& payload) {
  Json event = Json::object();
  event["event"] = std::string(name);
  event["payload"] = payload;
  return event.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Returns true only when the queue was empty, so the emitter wakes a reader once per batch rather
// than once per event.
bool EventQueue::push(EmittedEvent event) {
  bool was_empty;
  {
    std::lock_guard lock(mutex_);
    was_empty = events_.empty();
    events_.push_back(std::move(event));
  }
  arrived_.notify_all();
  return was_empty;
}

std::vector<EmittedEvent> EventQueue::take() {
  std::lock_guard lock(mutex_);
  std::vector<EmittedEvent> out(std::make_move_iterator(events_.begin()),
                                std::make_move_iterator(events_.end()));
  events_.clear();
  return out;
}

// This can return an empty list when the timeout passes, or when another taker drained the queue
// between the wait and take.
std::vector<EmittedEvent> EventQueue::wait_take(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [&] { return !events_.empty(); });
  }
  return take();
}

void EventHub::emit(std::string_view name, const Json& payload) {
  std::string text = event_text(name, payload);
  std::vector<std::function<void()>> to_wake;
  {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::system_clock::now();
    // Trimming to below the limit before the push keeps `kept_` at or under the limit. With a
    // limit of 3 and 3 kept, one is dropped and the new one is added, leaving 3.
    while (!kept_.empty() &&
           (kept_.size() >= kept_limit_ || now - kept_.front().emitted > kept_age_)) {
      kept_.pop_front();
    }
    const EmittedEvent event{++last_id_, std::move(text)};
    for (const Reader& reader : readers_) {
      if (reader.queue->push(event) && reader.ready) to_wake.push_back(reader.ready);
    }
    // A limit of zero keeps nothing, so later replays find no events.
    if (kept_limit_ > 0) kept_.push_back(Kept{event, now});
  }
  // The callbacks run outside the lock, so a callback that calls back into the hub does not
  // deadlock on `mutex_`.
  for (const auto& wake : to_wake) wake();
}

std::shared_ptr<EventQueue> EventHub::subscribe(std::function<void()> ready,
                                                std::optional<Replay> replay) {
  auto queue = std::make_shared<EventQueue>();
  bool replayed = false;
  {
    std::lock_guard lock(mutex_);
    // An event is replayed only if its id is past `after`, it was emitted no earlier than `since`,
    // and it is still within the age limit. Replay and registration share one lock, so no event is
    // missed or delivered twice in between.
    if (replay) {
      const auto now = std::chrono::system_clock::now();
      for (const Kept& kept : kept_) {
        if (kept.event.id <= replay->after || kept.emitted < replay->since ||
            now - kept.emitted > kept_age_) {
          continue;
        }
        queue->push(kept.event);
        replayed = true;
      }
    }
    readers_.push_back(Reader{queue, ready});
  }
  if (replayed && ready) ready();
  return queue;
}

void EventHub::unsubscribe(const std::shared_ptr<EventQueue>& queue) {
  std::lock_guard lock(mutex_);
  // Matching is by queue identity. A queue still held elsewhere stays usable but gets no new
  // events.
  std::erase_if(readers_, [&](const Reader& r) { return r.queue == queue; });
}

}  // namespace tivra::bridge
