#include "core/shell/page_events.hpp"

namespace tivra::shell {

std::string page_events_script(const std::vector<std::string>& event_texts) {
  // Each text is JSON, which reads as a JavaScript expression as it stands.
  std::string script = "window.__TIVRA_EVENTS__ && window.__TIVRA_EVENTS__([";
  for (std::size_t i = 0; i < event_texts.size(); ++i) {
    if (i > 0) script += ",";
    script += event_texts[i];
  }
  return script + "]);";
}

// Shared with the wake-ups that are still on their way to the main thread.
struct PageEvents::State {
  std::shared_ptr<bridge::EventHub> hub;
  std::shared_ptr<bridge::EventQueue> queue;
  // Main thread only; empty once delivery has stopped.
  std::function<void(const std::string&)> evaluate;

  void deliver() {
    if (!evaluate || !queue) return;
    const auto events = queue->take();
    if (events.empty()) return;
    std::vector<std::string> texts;
    texts.reserve(events.size());
    for (const auto& event : events) texts.push_back(event.text);
    evaluate(page_events_script(texts));
  }
};

PageEvents::PageEvents(std::shared_ptr<bridge::EventHub> hub, RunOnMain run_on_main,
                       std::function<void(const std::string& script)> evaluate)
    : state_(std::make_shared<State>()) {
  state_->hub = std::move(hub);
  state_->evaluate = std::move(evaluate);
  std::weak_ptr<State> weak = state_;
  state_->queue = state_->hub->subscribe([weak, run_on_main = std::move(run_on_main)] {
    run_on_main([weak] {
      if (auto state = weak.lock()) state->deliver();
    });
  });
  // Events that waited for a reader may have woken it before the queue was known here.
  state_->deliver();
}

PageEvents::~PageEvents() {
  state_->evaluate = nullptr;
  state_->hub->unsubscribe(state_->queue);
}

}  // namespace tivra::shell
