#include "core/app/page_events_script.hpp"

namespace tivra::app {

std::string page_events_script(const std::vector<std::string>& event_texts) {
  // Each text is JSON, which reads as a JavaScript expression as it stands.
  std::string script = "window.__TIVRA_EVENTS__ && window.__TIVRA_EVENTS__([";
  for (std::size_t i = 0; i < event_texts.size(); ++i) {
    if (i > 0) script += ",";
    script += event_texts[i];
  }
  return script + "]);";
}

}  // namespace tivra::app
