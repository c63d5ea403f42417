#include "core/shell/gtk/page_events.hpp"

#include "core/app/page_events_script.hpp"
#include "core/shell/gtk/main_thread.hpp"

namespace tivra::shell::gtk {

// Shared with the wake-ups that are still on their way to the main thread.
struct PageEvents::State {
  std::shared_ptr<bridge::EventHub> hub;
  std::shared_ptr<bridge::EventQueue> queue;
  WebKitWebView* view = nullptr;  // main thread only; null once delivery has stopped

  void deliver() {
    if (!view || !queue) return;
    const auto events = queue->take();
    if (events.empty()) return;
    std::vector<std::string> texts;
    texts.reserve(events.size());
    for (const auto& event : events) texts.push_back(event.text);
    const std::string script = app::page_events_script(texts);
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
  }
};

PageEvents::PageEvents(std::shared_ptr<bridge::EventHub> hub, WebKitWebView* view)
    : state_(std::make_shared<State>()) {
  state_->hub = std::move(hub);
  state_->view = view;
  std::weak_ptr<State> weak = state_;
  state_->queue = state_->hub->subscribe([weak] {
    run_on_main([weak] {
      if (auto state = weak.lock()) state->deliver();
    });
  });
  // Events that waited for a reader may have woken it before the queue was known here.
  state_->deliver();
}

PageEvents::~PageEvents() {
  state_->view = nullptr;
  state_->hub->unsubscribe(state_->queue);
}

}  // namespace tivra::shell::gtk
