#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/bridge/dispatcher.hpp"
#include "core/bridge/event_hub.hpp"

namespace tivra::devserver {

struct DevRequest {
  std::string method;
  std::string path;
  std::string body;
};

struct DevResponse {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
};

// A test-only route, such as the scripted dialogs' queue; reached with the run's token.
using DevRoute = std::function<DevResponse(const DevRequest&)>;

struct FrontOptions {
  std::uint16_t port = 0;  // 0: any free port
  std::string token;       // required on every call and test route
  bridge::Dispatcher* dispatcher = nullptr;
  std::shared_ptr<bridge::EventHub> events;     // streamed to the page on "/events"
  std::map<std::string, DevRoute> test_routes;  // by path, e.g. "/__test/dialogs"
};

// Starts serving on 127.0.0.1 on MHD's own threads, a thread per connection (the event stream
// waits on its own); answers the bound port, or 0 on failure.
std::uint16_t start_front(FrontOptions options);

// Inserts the page script at the start of the document head.
std::string inject_page_script(const std::string& html, const std::string& script);

}  // namespace tivra::devserver
