#include "core/stream/server.hpp"

#include <microhttpd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>

#include "core/stream/overflow.hpp"
#include "core/stream/request.hpp"
#include "core/stream/sockets.hpp"
#include "core/stream/stream_url.hpp"
#include "core/support/log.hpp"
#include "core/support/platform.hpp"

namespace tivra::stream {
namespace {

// Connections are served side by side by a few event-loop threads (epoll on Linux): a
// player that stops reading one answer never holds back another, and a new connection is
// taken up by a thread that is already running (a thread started per connection waits for
// the scheduler first, which showed as slower first bytes on a busy machine).
constexpr unsigned kThreads = 4;
// The copy buffer of one answer: memory per connection stays this size whatever the file.
constexpr std::size_t kBlockSize = 256 * 1024;
// The first piece of an answer's body is read and sent on its own, small: a player that opens
// a new connection for every seek gets the first bytes of the range without waiting for a
// whole block to be copied. Later pieces fill the block.
constexpr std::size_t kFirstPieceSize = 16 * 1024;
// A connection that has not sent a complete request within this long (a new one, or one
// waiting for its next request) is closed, so idle connections cannot pile up.
constexpr unsigned kIdleTimeoutSeconds = 10;
// While a request is answered, a connection that neither sends nor takes anything for this
// long is closed; players open a new request when they read on.
constexpr unsigned kAnswerTimeoutSeconds = 60;
// The most connections served at once. Past it new connections are answered 503 and closed
// at once. A player uses a few; descriptors are kept for the rest of the application.
constexpr unsigned kMaxConnections = 2048;
constexpr std::uint64_t kReservedDescriptors = 128;
// Memory for one connection's request head and answer head: the longest target a real path
// gives (4095 bytes, each percent-encoded, about 12 KiB) with a browser's headers fits. No
// larger: above 32 KiB the library maps fresh memory for every connection and unmaps it
// again, which showed as about a quarter of a millisecond before each first byte.
constexpr std::size_t kConnectionMemoryLimit = 32 * 1024;

struct RequestContext {
  std::string target;
  bool head_seen = false;
  bool serves_file = false;
  std::vector<std::string> log;
};

struct FileReader {
  FileBody body;
};

// The target exactly as received, before the library splits or decodes it.
void* on_target(void*, const char* uri, MHD_Connection*) {
  try {
    return new RequestContext{uri ? uri : "", false, false, {}};
  } catch (...) {
    return nullptr;  // out of memory: the access handler tries once more
  }
}

// Leaves the query text as it came; the target is decoded by our own rules.
size_t keep_escapes(void*, MHD_Connection*, char* text) {
  return std::strlen(text);
}

MHD_Result collect_header(void* cls, MHD_ValueKind, const char* name, const char* value) {
  static_cast<Headers*>(cls)->push_back({name ? name : "", value ? value : ""});
  return MHD_YES;
}

// Copies the next piece of the range. A file that ended early (it shrank after its size was
// read) or cannot be read any more ends the body where it stands: the library then closes
// the connection instead of waiting for bytes that will never come.
ssize_t read_piece(void* cls, std::uint64_t pos, char* buf, size_t max) {
  const auto& body = static_cast<FileReader*>(cls)->body;
  if (pos >= body.length) return MHD_CONTENT_READER_END_OF_STREAM;
  if (pos == 0) max = std::min(max, kFirstPieceSize);
  const auto want = static_cast<size_t>(std::min<std::uint64_t>(max, body.length - pos));
  const std::int64_t n = body.file.read_at(body.start + pos, buf, want);
  if (n > 0) return static_cast<ssize_t>(n);
  return MHD_CONTENT_READER_END_WITH_ERROR;
}

void free_reader(void* cls) {
  delete static_cast<FileReader*>(cls);
}

// The library hands the target on as a C string, so a raw NUL byte sent inside it cuts it
// short unseen. The request line's version text follows the whole target in the library's
// buffer (the space before it replaced by a NUL), so a target that ends before the byte in
// front of the version was cut. `url` is where the target starts in that same buffer.
bool target_was_cut(const char* url, const char* version, std::size_t target_length) {
  if (url == nullptr || version == nullptr || *version == '\0') return false;
  const auto start = reinterpret_cast<std::uintptr_t>(url);
  const auto after = reinterpret_cast<std::uintptr_t>(version);
  if (after <= start || after - start - 1 > kConnectionMemoryLimit) return false;
  return version[-1] == '\0' && after - start - 1 > target_length;
}

MHD_Result answer(MHD_Connection* connection, const char* url, const char* version,
                  size_t* upload_size, void** con_cls) {
  auto* context = static_cast<RequestContext*>(*con_cls);
  if (context == nullptr) {
    context = new RequestContext{url ? url : "", false, false, {}};
    *con_cls = context;
  }
  // The answer is queued on the second call: one queued on the first forces the library to
  // close the connection afterwards. A request body is read and ignored.
  if (!context->head_seen) {
    context->head_seen = true;
    MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT, kAnswerTimeoutSeconds);
    // The rule for targets sees the NUL that cut the target short.
    if (target_was_cut(url, version, context->target.size())) context->target.push_back('\0');
    return MHD_YES;
  }
  if (*upload_size != 0) {
    *upload_size = 0;
    return MHD_YES;
  }

  Headers headers;
  MHD_get_connection_values(connection, MHD_HEADER_KIND, &collect_header, &headers);
  Reply reply = answer_request(context->target, headers, context->log);

  MHD_Response* response = nullptr;
  if (reply.file) {
    auto* reader = new FileReader{std::move(*reply.file)};
    response = MHD_create_response_from_callback(reader->body.length, kBlockSize, &read_piece,
                                                 reader, &free_reader);
    if (response == nullptr) {
      delete reader;
      return MHD_NO;
    }
    context->serves_file = true;
  } else {
    response = MHD_create_response_from_buffer(
        reply.text.size(), const_cast<char*>(reply.text.data()), MHD_RESPMEM_PERSISTENT);
    if (response == nullptr) return MHD_NO;
  }
  for (const auto& header : reply.headers) {
    MHD_add_response_header(response, header.name.c_str(), header.value.c_str());
  }
  const MHD_Result queued = MHD_queue_response(connection, reply.status, response);
  MHD_destroy_response(response);
  return queued;
}

// Nothing may be thrown into the library: a request that cannot be answered (out of memory)
// closes its connection.
MHD_Result on_request(void*, MHD_Connection* connection, const char* url, const char*,
                      const char* version, const char*, size_t* upload_size, void** con_cls) {
  try {
    return answer(connection, url, version, upload_size, con_cls);
  } catch (...) {
    return MHD_NO;
  }
}

// Prints the request's lines in one block once its answer has gone out (or the peer left),
// so the lines of requests served side by side never interleave.
void on_completed(void*, MHD_Connection* connection, void** con_cls,
                  MHD_RequestTerminationCode code) {
  // A connection kept open for another request waits for it under the short timeout again.
  if (connection != nullptr && code == MHD_REQUEST_TERMINATED_COMPLETED_OK) {
    MHD_set_connection_option(connection, MHD_CONNECTION_OPTION_TIMEOUT, kIdleTimeoutSeconds);
  }
  auto* context = static_cast<RequestContext*>(*con_cls);
  if (context == nullptr) return;
  try {
    if (context->serves_file) context->log.emplace_back("📹 Response sent successfully");
    if (!context->log.empty()) log_lines(context->log);
  } catch (...) {
    // Out of memory: the lines are lost, the request is over all the same.
  }
  delete context;
  *con_cls = nullptr;
}

void on_connection(void* cls, MHD_Connection*, void**, MHD_ConnectionNotificationCode code) {
  auto* overflow = static_cast<Overflow*>(cls);
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    overflow->opened();
  } else {
    overflow->closed();
  }
}

}  // namespace

unsigned connection_limit() {
  static const unsigned limit = [] {
    const std::uint64_t descriptors = platform::raise_open_file_limit();
    const std::uint64_t usable = descriptors > 2 * kReservedDescriptors
                                     ? descriptors - kReservedDescriptors
                                     : descriptors / 2;
    return static_cast<unsigned>(std::min<std::uint64_t>(kMaxConnections, usable));
  }();
  return limit;
}

// The server's log lines are the application's fixed texts, Turkish on purpose.
bool start_stream_server() {
  const std::string address = address_text();
  log_line("🎬 Video server başlatılıyor: " + address);
  const auto listening = listen_on_loopback(port());
  if (!listening.ok()) {
    log_line("❌ Video server başlatılamadı: " + listening.error());
    return false;
  }
  const MHD_socket listener = listening.value();
  const unsigned limit = connection_limit();
  // Lives as long as the process, like the daemon.
  auto* overflow = new Overflow(listener, limit);
  MHD_Daemon* daemon = MHD_start_daemon(
      MHD_USE_AUTO_INTERNAL_THREAD | MHD_USE_ERROR_LOG, 0, nullptr, nullptr, &on_request, nullptr,
      MHD_OPTION_THREAD_POOL_SIZE, kThreads, MHD_OPTION_LISTEN_SOCKET, listener,
      MHD_OPTION_URI_LOG_CALLBACK, &on_target, nullptr, MHD_OPTION_UNESCAPE_CALLBACK, &keep_escapes,
      nullptr, MHD_OPTION_NOTIFY_COMPLETED, &on_completed, nullptr, MHD_OPTION_NOTIFY_CONNECTION,
      &on_connection, overflow, MHD_OPTION_CONNECTION_LIMIT, limit, MHD_OPTION_CONNECTION_TIMEOUT,
      kIdleTimeoutSeconds, MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemoryLimit,
      MHD_OPTION_END);
  if (daemon == nullptr) {
    close_socket(listener);
    log_line("❌ Video server başlatılamadı: the HTTP server could not start");
    return false;
  }
  // The daemon serves until the process ends; it is never stopped.
  log_line("✅ Video server başarıyla başlatıldı: " + address);
  return true;
}

void start_server_thread() {
  std::thread([] { start_stream_server(); }).detach();
}

}  // namespace tivra::stream
