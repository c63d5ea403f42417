#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "core/bridge/dispatcher.hpp"

namespace tivra::shell {

// Runs work on the shell's main (window) thread; each shell gives its own.
using RunOnMain = std::function<void(std::function<void()>)>;

// The page's calls as every shell hands them on: one message text per call, {"cmd", "args"},
// from the page at `page_url`, answered by one answer text, {"ok": true, "value": …} or
// {"ok": false, "error": "…"} (text both ways keeps the rows' key order). Only the
// application's own pages reach the dispatcher; a call from any other page is refused with
// "Calls are accepted only from the application's own pages.".
class PageCalls {
 public:
  PageCalls(bridge::Dispatcher& dispatcher, RunOnMain run_on_main)
      : dispatcher_(dispatcher), run_on_main_(std::move(run_on_main)) {}

  // Called on the main thread. `answer` is called exactly once, on the main thread (where a
  // web view's reply lives): at once for a refused page, once the dispatcher has answered
  // otherwise.
  void receive(std::string_view page_url, std::string_view message,
               std::function<void(std::string)> answer);

 private:
  bridge::Dispatcher& dispatcher_;
  RunOnMain run_on_main_;
};

}  // namespace tivra::shell
