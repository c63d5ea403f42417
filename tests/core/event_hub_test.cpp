/*
 * Exercises EventHub, which gives each event a rising id and its text and appends it to the queue
 * of every subscriber. subscribe returns a shared EventQueue, optionally with a wake callback and
 * a Replay of kept events. Readers drain a queue with take or wait_take, and the callback fires
 * only when the queue goes from empty to non-empty. The hub keeps a bounded, time-limited history
 * that a new subscriber can replay from an id and a time. event_text writes the {event, payload}
 * text each event carries.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/bridge/event_hub.hpp"

namespace tivra::bridge {
namespace {

using namespace std::chrono_literals;
using SystemClock = std::chrono::system_clock;

// The payloads of the events, in order.
std::vector<Json> payloads(const std::vector<EmittedEvent>& events) {
  std::vector<Json> out;
  // Parses each event's text; at() throws if the payload key is missing.
  for (const auto& event : events) out.push_back(Json::parse(event.text).at("payload"));
  return out;
}

TEST(EventHub, EveryReaderGetsEveryEventInTheOrderEmittedFromManyThreads) {
  EventHub hub;
  std::atomic<int> wakes{0};
  // Only first has a wake callback. second is not read until the end, which shows that its queue
  // keeps every event too.
  auto first = hub.subscribe([&] { ++wakes; });
  auto second = hub.subscribe();
  constexpr int kThreads = 4, kEach = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&hub, t] {
      for (int i = 0; i < kEach; ++i) hub.emit("burst", {{"thread", t}, {"index", i}});
    });
  }
  // Read while the threads emit, as a front does.
  std::vector<EmittedEvent> got_first;
  // wait_take returns a batch, possibly empty after 1 s. The loop ends once all 8000 events have
  // arrived.
  while (got_first.size() < kThreads * kEach) {
    for (auto& event : first->wait_take(1s)) got_first.push_back(std::move(event));
  }
  for (auto& thread : threads) thread.join();

  // Both readers must have seen the same sequence.
  EXPECT_EQ(got_first, second->take());  // one order for all readers
  std::vector<int> next(kThreads, 0);
  for (const Json& p : payloads(got_first)) {
    const int t = p.at("thread");
    // Within a thread, indices must arrive as 0, 1, 2 and so on, so each thread's emits stay in
    // their order.
    EXPECT_EQ(p.at("index"), next[t]++) << "thread " << t;
  }
  EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
  // Ids start at 1 and go up by one across all threads.
  for (std::size_t i = 0; i < got_first.size(); ++i) EXPECT_EQ(got_first[i].id, i + 1);
  EXPECT_GE(wakes, 1);
  EXPECT_TRUE(first->take().empty());
}

TEST(EventHub, AReaderIsWokenOnlyWhenItsQueueStopsBeingEmpty) {
  EventHub hub;
  int wakes = 0;
  auto queue = hub.subscribe([&] { ++wakes; });
  hub.emit("a", 1);
  hub.emit("a", 2);
  // The second emit lands in a queue that is not empty, so there is no new wake.
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(payloads(queue->take()), (std::vector<Json>{1, 2}));
  hub.emit("a", 3);
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(queue->wait_take(10ms).size(), 1u);
  // wait_take gives up and returns empty after its timeout when nothing comes.
  EXPECT_TRUE(queue->wait_take(10ms).empty());

  // After unsubscribe, the queue gets nothing more and its callback is not called.
  hub.unsubscribe(queue);
  hub.emit("a", 4);
  EXPECT_TRUE(queue->take().empty());
  EXPECT_EQ(wakes, 2);
}

TEST(EventHub, ANewReaderGetsAgainTheKeptEventsItAsksFor) {
  EventHub hub;
  hub.emit("before", 1);
  hub.emit("before", 2);
  // The pause puts listening strictly after the times of the first two events.
  std::this_thread::sleep_for(5ms);
  const auto listening = SystemClock::now();
  hub.emit("after", 3);
  hub.emit("after", 4);
  hub.emit("after", 5);

  struct Case {
    const char* what;
    std::optional<Replay> replay;
    std::vector<Json> first;
  };
  // A Replay gives the last id the page got and when it began to listen, and kept events newer
  // than both are replayed. With Replay{1, listening}, ids 2 and up are newer than 1, but only 3,
  // 4 and 5 came after that time.
  const Case cases[] = {
      {"no replay: only what comes next", std::nullopt, {6}},
      {"everything kept", Replay{0, SystemClock::time_point()}, {1, 2, 3, 4, 5, 6}},
      {"since the page began to listen", Replay{0, listening}, {3, 4, 5, 6}},
      {"after the last event the page got", Replay{4, listening}, {5, 6}},
      {"the page got them all", Replay{5, listening}, {6}},
      {"after an event older than the listening", Replay{1, listening}, {3, 4, 5, 6}},
  };
  std::vector<std::shared_ptr<EventQueue>> queues;
  std::vector<int> wakes(std::size(cases), 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    queues.push_back(hub.subscribe([&wakes, i] { ++wakes[i]; }, cases[i].replay));
    // Replayed events arrive during subscribe and fire one wake. Since first also holds event 6,
    // more than one entry means events were replayed.
    EXPECT_EQ(wakes[i], cases[i].first.size() > 1 ? 1 : 0) << cases[i].what;  // woken at once
  }
  hub.emit("next", 6);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(payloads(queues[i]->take()), cases[i].first) << cases[i].what;
  }
}

TEST(EventHub, OnlyTheMostRecentEventsAreKeptAndOnlyForAWhile) {
  // Keeps at most 3 events, each for 200 ms.
  EventHub hub(3, 200ms);
  for (int i = 0; i < 5; ++i) hub.emit("early", i);
  const Replay all{0, SystemClock::time_point()};
  // Of five events, only the last three, payloads 2 to 4, are kept.
  EXPECT_EQ(payloads(hub.subscribe({}, all)->take()), (std::vector<Json>{2, 3, 4}));

  std::this_thread::sleep_for(300ms);
  // After 300 ms every kept event has expired.
  EXPECT_TRUE(hub.subscribe({}, all)->take().empty());
  hub.emit("late", 5);
  EXPECT_EQ(payloads(hub.subscribe({}, all)->take()), (std::vector<Json>{5}));
}

// payload follows event in the text, and invalid bytes are replaced as in answer texts.
TEST(EventHub, EventTextsNameTheEventBeforeItsPayload) {
  EXPECT_EQ(event_text("export-progress", {{"fraction", 0.5}, {"stage", "cut"}}),
            R"({"event":"export-progress","payload":{"fraction":0.5,"stage":"cut"}})");
  EXPECT_EQ(event_text("x", std::string("a\xFF")),
            "{\"event\":\"x\",\"payload\":\"a\xEF\xBF\xBD\"}");
  EXPECT_EQ(event_text("x", nullptr), R"({"event":"x","payload":null})");
}

}  // namespace
}  // namespace tivra::bridge
