/*
 * Serves the core's events to a browser as a Server-Sent Events stream through libmicrohttpd's
 * callback responses. queue_event_stream subscribes a queue on the hub, with a replay range read
 * from the request headers, and hands an EventStream to MHD. read_events then fills MHD's buffer
 * from that stream until the browser goes away, and end_stream unsubscribes the queue and frees
 * the stream. Text that MHD has not yet taken stays in unsent between calls.
 */
#include "devserver/event_stream.hpp"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace tivra::devserver {
namespace {

constexpr std::chrono::milliseconds kWait{250};
// Every 60 waits (15 s) without an event a comment is sent, so a reader that is gone shows.
constexpr int kWaitsPerComment = 60;

struct EventStream {
  std::shared_ptr<bridge::EventHub> hub;
  std::shared_ptr<bridge::EventQueue> queue;
  int fd = -1;
  std::string unsent = ": reading\n\n";
  // Counts empty 250 ms waits in a row; it is cleared whenever text is handed to MHD.
  int idle_waits = 0;
};

// Whether the browser has closed its side (it sends nothing more on this connection).
bool peer_closed(int fd) {
  if (fd < 0) return false;
  // With a zero timeout poll only checks and never waits. A readable socket whose peek returns 0
  // bytes has reached end of stream.
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
  char byte;
  return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Runs on the connection's own thread, which may wait here.
ssize_t read_events(void* cls, std::uint64_t, char* buffer, std::size_t max) {
  auto& stream = *static_cast<EventStream*>(cls);
  // Waits in 250 ms steps until there is text. Between steps, a closed peer ends the response with
  // an error, and after 60 idle steps a keep-alive comment is queued.
  while (stream.unsent.empty()) {
    for (const auto& event : stream.queue->wait_take(kWait)) {
      stream.unsent += "id: " + std::to_string(event.id) + "\ndata: " + event.text + "\n\n";
    }
    if (!stream.unsent.empty()) break;
    if (peer_closed(stream.fd)) return MHD_CONTENT_READER_END_WITH_ERROR;
    if (++stream.idle_waits >= kWaitsPerComment) stream.unsent = ": waiting\n\n";
  }
  stream.idle_waits = 0;
  // MHD's buffer may be smaller than the text, so the rest stays in unsent for the next call.
  const std::size_t n = std::min(max, stream.unsent.size());
  std::memcpy(buffer, stream.unsent.data(), n);
  stream.unsent.erase(0, n);
  return static_cast<ssize_t>(n);
}

void end_stream(void* cls) {
  auto* stream = static_cast<EventStream*>(cls);
  stream->hub->unsubscribe(stream->queue);
  delete stream;
}

// The whole text as a number, or nothing.
template <typename T>
std::optional<T> number(const char* text) {
  if (!text) return std::nullopt;
  const std::string_view view(text);
  T value{};
  // Partial numbers are rejected: "12x" parses 12 but stops before the end, so nothing is
  // returned. A negative text fails for an unsigned type.
  const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (ec != std::errc() || end != view.data() + view.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<bridge::Replay> replay_from_headers(const char* last_event_id, const char* since_ms) {
  // Up to the year 2096: far enough, and in range of the clock's nanoseconds.
  constexpr std::int64_t kLatest = 4'000'000'000'000;
  const auto since = number<std::int64_t>(since_ms);
  if (!since || *since < 0 || *since > kLatest) return std::nullopt;
  std::uint64_t after = 0;
  // A missing or empty Last-Event-ID replays from id 0.
  if (last_event_id && *last_event_id) {
    const auto id = number<std::uint64_t>(last_event_id);
    if (!id) return std::nullopt;
    after = *id;
  }
  return bridge::Replay{after,
                        std::chrono::system_clock::time_point(std::chrono::milliseconds(*since))};
}

MHD_Result queue_event_stream(MHD_Connection* connection, std::shared_ptr<bridge::EventHub> hub) {
  const auto header = [connection](const char* name) {
    return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  };
  auto* stream = new EventStream();
  stream->hub = std::move(hub);
  stream->queue = stream->hub->subscribe(
      {}, replay_from_headers(header("Last-Event-ID"), header("X-Tivra-Since")));
  if (const auto* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD)) {
    stream->fd = info->connect_fd;
  }
  MHD_Response* response =
      MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 4096, &read_events, stream, &end_stream);
  MHD_add_response_header(response, "Content-Type", "text/event-stream");
  MHD_add_response_header(response, "Cache-Control", "no-store");
  const MHD_Result result = MHD_queue_response(connection, MHD_HTTP_OK, response);
  MHD_destroy_response(response);
  return result;
}

}  // namespace tivra::devserver
