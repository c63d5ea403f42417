/*
 * Runs the development HTTP server on loopback with libmicrohttpd. MHD calls on_request several
 * times per request: once to attach a RequestState, once per uploaded chunk to collect the body,
 * and once more to answer. on_completed then frees the state. Calls, the event stream and test
 * routes need the run's token, and every other path is served from the embedded assets, with the
 * page script injected into HTML.
 */
#include "devserver/http_front.hpp"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstring>
#include <future>
#include <memory>

#include "core/app/csp.hpp"
#include "core/app/identity.hpp"
#include "core/app/page_script.hpp"
#include "core/assets/serve.hpp"
#include "core/bridge/envelope.hpp"
#include "devserver/dev_transport.hpp"
#include "devserver/event_stream.hpp"

namespace tivra::devserver {
namespace {

struct Front {
  FrontOptions options;
  std::string csp;
};

struct RequestState {
  std::string body;
};

// Every byte is compared and the differences are ORed, so timing does not depend on where the
// first mismatch lies. A different length is refused at once.
bool same_token(const char* given, const std::string& expected) {
  if (!given) return false;
  const std::size_t n = std::strlen(given);
  if (n != expected.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
  return diff == 0;
}

MHD_Result send(MHD_Connection* connection, int status, const std::string& type,
                const std::string& body,
                const std::vector<std::pair<std::string, std::string>>& headers = {},
                const char* cache_control = "no-store") {
  // MUST_COPY makes MHD keep its own copy, so body may be a temporary. The response is released
  // after queueing because MHD holds its own reference.
  MHD_Response* response = MHD_create_response_from_buffer(
      body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  MHD_add_response_header(response, "Content-Type", type.c_str());
  MHD_add_response_header(response, "Cache-Control", cache_control);
  for (const auto& [name, value] : headers) {
    MHD_add_response_header(response, name.c_str(), value.c_str());
  }
  MHD_Result result = MHD_queue_response(connection, static_cast<unsigned>(status), response);
  MHD_destroy_response(response);
  return result;
}

// One call: the body is the envelope text, the answer text comes back as the body. The
// connection's own thread waits for it.
MHD_Result handle_ipc(Front& front, MHD_Connection* connection, const std::string& body) {
  // The promise is shared with the callback, so it lives until the answer is set, even if that
  // happens on another thread. future.get blocks this connection's thread until then.
  auto promise = std::make_shared<std::promise<std::string>>();
  auto future = promise->get_future();
  bridge::call_with_text(*front.options.dispatcher, body,
                         [promise](std::string answer) { promise->set_value(std::move(answer)); });
  return send(connection, 200, "application/json", future.get());
}

MHD_Result on_request(void* cls, MHD_Connection* connection, const char* url, const char* method,
                      const char*, const char* upload_data, size_t* upload_data_size,
                      void** con_cls) {
  auto& front = *static_cast<Front*>(cls);
  // On the first call for a request only the state is attached, before any body arrives.
  if (*con_cls == nullptr) {
    *con_cls = new RequestState();
    return MHD_YES;
  }
  auto* state = static_cast<RequestState*>(*con_cls);
  if (*upload_data_size > 0) {
    state->body.append(upload_data, *upload_data_size);
    *upload_data_size = 0;
    return MHD_YES;
  }
  const std::string path = url ? url : "/";
  const bool is_ipc = path == "/ipc";
  const bool is_events = path == "/events";
  auto route = front.options.test_routes.find(path);
  if (is_ipc || is_events || route != front.options.test_routes.end()) {
    const char* token = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, "X-Tivra-Token");
    if (!same_token(token, front.options.token)) {
      return send(connection, 403, "application/json", R"({"ok":false,"error":"Forbidden"})");
    }
    if (is_ipc) return handle_ipc(front, connection, state->body);
    if (is_events) return queue_event_stream(connection, front.options.events);
    // route is valid here: the path is neither ipc nor events, so the find succeeded.
    DevResponse response = route->second(DevRequest{method, path, state->body});
    return send(connection, response.status, response.content_type, response.body);
  }
  auto answer = assets::serve_asset(assets::embedded_assets(), path, front.csp);
  if (answer.content_type == "text/html") {
    // This front's transport first, then the page script that stands on it.
    static const std::string script = dev_transport_script() + "\n" + app::page_script();
    answer.body = inject_page_script(answer.body, script);
  }
  // The build names every file under /assets/ by its content, so a browser may keep them: a
  // page loaded again then reads its script and styles from its cache, compiled already.
  const bool immutable = answer.status == 200 && answer.key.starts_with("/assets/");
  return send(connection, answer.status, answer.content_type, answer.body, answer.headers,
              immutable ? "public, max-age=31536000, immutable" : "no-store");
}

// Runs once per request however it ended, freeing the state made on the first call.
void on_completed(void*, MHD_Connection*, void** con_cls, MHD_RequestTerminationCode) {
  delete static_cast<RequestState*>(*con_cls);
  *con_cls = nullptr;
}

}  // namespace

std::string inject_page_script(const std::string& html, const std::string& script) {
  const std::string tag = "<script>" + script + "</script>";
  // Matches only the exact six-character text "<head>": "<head><title>" becomes
  // "<head><script>…</script><title>". A page without it gets the tag prepended.
  auto head = html.find("<head>");
  if (head == std::string::npos) return tag + html;
  return html.substr(0, head + 6) + tag + html.substr(head + 6);
}

std::uint16_t start_front(FrontOptions options) {
  // Front stays alive for the daemon, which reads it on every request.
  auto* front = new Front{std::move(options), app::content_security_policy(app::kCallEndpoint)};
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(front->options.port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  MHD_Daemon* daemon = MHD_start_daemon(
      MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_POLL |
          MHD_USE_ERROR_LOG,
      0, nullptr, nullptr, &on_request, front, MHD_OPTION_SOCK_ADDR, &addr,
      MHD_OPTION_NOTIFY_COMPLETED, &on_completed, nullptr, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
      static_cast<size_t>(1024 * 1024), MHD_OPTION_END);
  // With port 0 the system picks a free port, so the bound port is read back from the daemon.
  if (!daemon) return 0;
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
  return info ? info->port : 0;
}

}  // namespace tivra::devserver
