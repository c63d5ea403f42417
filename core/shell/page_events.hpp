#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bridge/event_hub.hpp"
#include "core/shell/page_calls.hpp"

namespace tivra::shell {

// The script that hands events to the page: the page script's window.__TIVRA_EVENTS__ gets the
// list of event texts ({"event", "payload"}), in order. A page without the page script
// ignores it.
std::string page_events_script(const std::vector<std::string>& event_texts);

// Delivers the core's events to the page of a web view, the same for every shell: whenever
// events wait, the main thread hands all of them, in the order emitted, to the page in one
// script run (`evaluate`, which the shell runs in its web view). Created and destroyed on the
// main thread; once destroyed, nothing more is evaluated.
class PageEvents {
 public:
  PageEvents(std::shared_ptr<bridge::EventHub> hub, RunOnMain run_on_main,
             std::function<void(const std::string& script)> evaluate);
  ~PageEvents();
  PageEvents(const PageEvents&) = delete;
  PageEvents& operator=(const PageEvents&) = delete;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tivra::shell
