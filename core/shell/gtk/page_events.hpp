#pragma once
#include <webkit2/webkit2.h>

#include <memory>

#include "core/bridge/event_hub.hpp"

namespace tivra::shell::gtk {

// Delivers the core's events to the page of a web view. Whenever events wait, the main thread
// hands all of them, in the order emitted, to the page in one script run. Created and
// destroyed on the main thread; once destroyed, nothing more reaches the view.
class PageEvents {
 public:
  PageEvents(std::shared_ptr<bridge::EventHub> hub, WebKitWebView* view);
  ~PageEvents();
  PageEvents(const PageEvents&) = delete;
  PageEvents& operator=(const PageEvents&) = delete;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tivra::shell::gtk
