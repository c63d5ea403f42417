#pragma once
#include <string>
#include <vector>

namespace tivra::app {

// The script that hands events to the page: the page script's window.__TIVRA_EVENTS__ gets the
// list of event texts ({"event", "payload"}), in order. A page without the page script
// ignores it.
std::string page_events_script(const std::vector<std::string>& event_texts);

}  // namespace tivra::app
