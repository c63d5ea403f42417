// What every shell hands over to shared code: who may call, answers and events on the main
// thread, and the pages of the local origin. The main thread here is the test's own, which
// runs what the shared code sends to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"
#include "core/shell/local_origin.hpp"
#include "core/shell/page_calls.hpp"
#include "core/shell/page_events.hpp"

namespace tivra::shell {
namespace {

using namespace std::chrono_literals;

// A main loop driven by the test: work sent to it waits until the test runs it.
class MainLoop {
 public:
  RunOnMain runner() {
    return [this](std::function<void()> work) {
      {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
      }
      arrived_.notify_all();
    };
  }
  // Runs the work sent so far, and what arrives, until `done` holds; false when it did not
  // within five seconds.
  bool run_until(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
      std::function<void()> next;
      {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_until(lock, deadline, [this] { return !work_.empty(); })) return false;
        next = std::move(work_.front());
        work_.pop_front();
      }
      next();
    }
    return true;
  }
  bool idle() {
    std::lock_guard lock(mutex_);
    return work_.empty();
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> work_;
};

class ShellCalls : public ::testing::Test {
 protected:
  ShellCalls() {
    dispatcher_.add_command("where", bridge::Lane::command, [this](const bridge::CallArgs&) {
      ++reached_;
      return Result<bridge::Job>::success([] { return bridge::Answer::success("worker"); });
    });
  }

  bridge::Dispatcher dispatcher_;
  std::atomic<int> reached_{0};
  MainLoop main_;
  PageCalls calls_{dispatcher_, main_.runner()};
};

TEST_F(ShellCalls, OnlyTheApplicationsOwnPagesReachTheDispatcher) {
  const char* refused[] = {"",
                           "https://example.com/",
                           "tivra://app",
                           "tivra://apps/x",
                           "tivra://other/",
                           "file:///home/ana/index.html"};
  for (const char* page : refused) {
    std::vector<std::string> answers;
    calls_.receive(page, R"({"cmd":"where","args":{}})",
                   [&](std::string text) { answers.push_back(std::move(text)); });
    EXPECT_EQ(answers,
              std::vector<std::string>{R"({"ok":false,"error":"Calls are accepted only from )"
                                       R"(the application's own pages."})"})
        << page;
  }
  EXPECT_EQ(reached_, 0);
  EXPECT_TRUE(main_.idle());
}

TEST_F(ShellCalls, AnAnswerComesOnceAndOnTheMainThread) {
  std::vector<std::string> answers;
  std::thread::id answered_on;
  calls_.receive("tivra://app/projects", R"({"cmd":"where","args":{}})", [&](std::string text) {
    answered_on = std::this_thread::get_id();
    answers.push_back(std::move(text));
  });
  calls_.receive("tivra://app/", "not an envelope",
                 [&](std::string text) { answers.push_back(std::move(text)); });
  // Nothing is answered off the main thread, even what fails at once.
  EXPECT_TRUE(answers.empty());
  ASSERT_TRUE(main_.run_until([&] { return answers.size() == 2; }));
  EXPECT_EQ(answered_on, std::this_thread::get_id());
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers[0].rfind(R"({"ok":false,"error":"expected {cmd, args}: )", 0), 0u)
      << answers[0];
  EXPECT_EQ(answers[1], R"({"ok":true,"value":"worker"})");
  std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(main_.idle());
}

TEST(ShellEvents, WaitingEventsReachThePageInOrderInOneScriptUntilDeliveryStops) {
  auto hub = std::make_shared<bridge::EventHub>();
  MainLoop main;
  std::vector<std::string> scripts;
  hub->emit("before", 0);  // no page listened yet
  auto events = std::make_unique<PageEvents>(
      hub, main.runner(), [&](const std::string& script) { scripts.push_back(script); });
  std::thread([hub] {
    hub->emit("a", 1);
    hub->emit("b", Json{{"x", "é"}});
  }).join();
  ASSERT_TRUE(main.run_until([&] { return main.idle(); }));
  EXPECT_EQ(scripts, std::vector<std::string>{
                         R"(window.__TIVRA_EVENTS__ && window.__TIVRA_EVENTS__([)"
                         R"({"event":"a","payload":1},{"event":"b","payload":{"x":"é"}}]);)"});
  // Once delivery stops (the view is gone), a wake-up on its way evaluates nothing.
  hub->emit("c", 2);
  events.reset();
  hub->emit("d", 3);
  ASSERT_TRUE(main.run_until([&] { return main.idle(); }));
  EXPECT_EQ(scripts.size(), 1u);
}

TEST(LocalOrigin, ServesTheEmbeddedPagesOfItsOwnOriginOnly) {
  struct Case {
    const char* url;
    const char* path;
    bool served;
  } cases[] = {
      {"tivra://app/", "/", true},
      {"tivra://app", "", true},
      {"tivra://app/projects/p1", "/projects/p1", true},
      {"tivra://apps/", "/", false},
      {"tivra://other/index.html", "/index.html", false},
      {"https://app/", "/", false},
  };
  for (const auto& c : cases) {
    const auto answer = local_origin_answer(c.url, c.path);
    ASSERT_EQ(answer.has_value(), c.served) << c.url;
    if (!answer) continue;
    EXPECT_EQ(answer->status, 200) << c.url;
    EXPECT_EQ(answer->content_type, "text/html") << c.url;
    ASSERT_EQ(answer->headers.size(), 1u) << c.url;
    EXPECT_EQ(answer->headers[0].first, "Content-Security-Policy") << c.url;
  }
  EXPECT_TRUE(is_own_page("tivra://app/videos"));
  EXPECT_FALSE(is_own_page("tivra://app"));
}

}  // namespace
}  // namespace tivra::shell
