// The video stream server over a real socket on 127.0.0.1 and its port (TIVRA_STREAM_PORT, which
// ctest sets to a port of the tests' own, so a running Tivra does not stand in the way). These
// tests bind that port, so they run one at a time.
#include <arpa/inet.h>
#include <fcntl.h>
#include <limits.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "core/bridge/commands.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/media/media_commands.hpp"
#include "core/stream/allow_list.hpp"
#include "core/stream/server.hpp"
#include "core/stream/stream_url.hpp"
#include "core/support/percent.hpp"
#include "tests/core/call_support.hpp"
#include "tests/core/media_test_support.hpp"
#include "tests/core/other_users.hpp"

namespace tivra::stream {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kHostLine = "Host: " + address_text() + "\r\n";
// The longest path the system opens, in bytes (its limit counts the closing NUL).
constexpr std::size_t kPathMax = PATH_MAX - 1;

// One parsed answer.
struct HttpAnswer {
  int status = 0;
  std::string head;
  std::string body;

  // The value of the named header (exact case, as the server writes it), or "(absent)".
  std::string header(std::string_view name) const {
    const std::string key = "\r\n" + std::string(name) + ": ";
    const auto at = head.find(key);
    if (at == std::string::npos) return "(absent)";
    const auto from = at + key.size();
    return head.substr(from, head.find("\r\n", from) - from);
  }
};

// A plain HTTP/1.1 client connection to the stream server.
class Client {
 public:
  explicit Client(int receive_buffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receive_buffer > 0) {
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Client() { ::close(fd_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool connected() const { return connected_; }

  void send(std::string_view text) {
    while (!text.empty()) {
      const ssize_t n = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
      if (n <= 0) return;
      text.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Reads one answer: the head, then as many body bytes as Content-Length states (none for
  // a HEAD request). Gives status 0 when the answer did not come in time.
  HttpAnswer read_answer(bool head_request = false, Clock::duration timeout = 5s) {
    HttpAnswer answer;
    const auto deadline = Clock::now() + timeout;
    std::size_t end_of_head;
    while ((end_of_head = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!fill(deadline)) return answer;
    }
    answer.head = buffer_.substr(0, end_of_head + 2);
    buffer_.erase(0, end_of_head + 4);
    answer.status = std::atoi(answer.head.c_str() + answer.head.find(' ') + 1);
    const std::string length = answer.header("Content-Length");
    std::size_t want = head_request || length == "(absent)" ? 0 : std::stoull(length);
    while (buffer_.size() < want) {
      if (!fill(deadline)) return HttpAnswer{};
    }
    answer.body = buffer_.substr(0, want);
    buffer_.erase(0, want);
    return answer;
  }

  // Reads at most `count` more bytes (fewer when the peer closes or time runs out).
  std::size_t read_some(std::size_t count, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (buffer_.size() < count && fill(deadline)) {
    }
    const std::size_t taken = std::min(count, buffer_.size());
    buffer_.erase(0, taken);
    return taken;
  }

  // Reads until the peer closes; answers the byte count, or nothing when time ran out.
  std::optional<std::size_t> read_to_end(Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    std::size_t total = buffer_.size();
    buffer_.clear();
    char chunk[65536];
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
        return std::nullopt;
      }
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return total;
      total += static_cast<std::size_t>(n);
    }
  }

 private:
  bool fill(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd_, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[65536];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  int fd_ = -1;
  bool connected_ = false;
  std::string buffer_;
};

std::string get(std::string_view target, std::string_view extra_headers = "",
                std::string_view method = "GET") {
  return std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n" +
         std::string(kHostLine) + std::string(extra_headers) + "\r\n";
}

// One request on a fresh connection.
HttpAnswer fetch(std::string_view target, std::string_view extra_headers = "") {
  Client client;
  client.send(get(target, extra_headers));
  return client.read_answer();
}

// Redirects standard output into a file while it lives, so the server's lines can be read.
class StdoutCapture {
 public:
  StdoutCapture() {
    std::fflush(stdout);
    saved_ = ::dup(1);
    std::FILE* file = std::tmpfile();
    file_ = ::dup(::fileno(file));
    std::fclose(file);
    ::dup2(file_, 1);
  }
  ~StdoutCapture() {
    std::fflush(stdout);
    ::dup2(saved_, 1);
    ::close(saved_);
    ::close(file_);
  }
  std::string text() const {
    std::fflush(stdout);
    std::string out;
    char chunk[4096];
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(file_, chunk, sizeof chunk, at);
      if (n <= 0) return out;
      out.append(chunk, static_cast<std::size_t>(n));
      at += n;
    }
  }
  // Waits until the captured text holds `needle`; answers the text.
  std::string wait_for(std::string_view needle, Clock::duration timeout = 5s) const {
    const auto deadline = Clock::now() + timeout;
    std::string out = text();
    while (out.find(needle) == std::string::npos && Clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
      out = text();
    }
    return out;
  }

 private:
  int saved_ = -1;
  int file_ = -1;
};

double process_cpu_seconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class StreamSocket : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/tivra-stream-XXXXXX";
    dir_ = new fs::path(::mkdtemp(pattern));
    std::string bytes(1000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 31 + 7) % 256);
    write(*dir_ / "clip.mp4", bytes);
    write(*dir_ / "empty.mp4", "");
    static const bool started = start_stream_server();
    ASSERT_TRUE(started);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
  }

  static void write(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
  }
  // A file this process has issued a stream URL for; answers the URL's target.
  static std::string issued(const fs::path& path) {
    return issue_stream_url(path.string()).substr(("http://" + address_text()).size());
  }
  static std::string clip() {
    std::string bytes(1000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 31 + 7) % 256);
    return bytes;
  }
  // A sparse file of the given size, issued.
  static std::string big_file(const std::string& name, off_t size) {
    const fs::path path = *dir_ / name;
    write(path, "");
    fs::resize_file(path, static_cast<std::uintmax_t>(size));
    return issued(path);
  }

  static fs::path* dir_;
};
fs::path* StreamSocket::dir_ = nullptr;

TEST_F(StreamSocket, ServesTheRangesOfAThousandByteFileOnOneConnection) {
  const std::string target = issued(*dir_ / "clip.mp4");
  const std::string file = clip();
  struct Case {
    std::string_view headers;
    int status;
    std::string_view content_range;  // empty for 416
    std::size_t start, length;
  } cases[] = {
      {"", 200, "bytes 0-999/1000", 0, 1000},
      {"Range: bytes=0-\r\n", 206, "bytes 0-999/1000", 0, 1000},
      {"Range: bytes=100-199\r\n", 206, "bytes 100-199/1000", 100, 100},
      {"Range: bytes=900-5000\r\n", 206, "bytes 900-999/1000", 900, 100},
      {"Range: bytes=-100\r\n", 206, "bytes 900-999/1000", 900, 100},
      {"Range: bytes=-5000\r\n", 206, "bytes 0-999/1000", 0, 1000},
      {"Range: bytes=1000-\r\n", 416, "", 0, 0},
      {"Range: bytes=200-100\r\n", 416, "", 0, 0},
      {"Range: bytes=-0\r\n", 416, "", 0, 0},
      {"Range: bytes=abc-def\r\n", 206, "bytes 0-999/1000", 0, 1000},
      {"Range: items=0-10\r\n", 206, "bytes 0-999/1000", 0, 1000},
      {"range: BYTES=0-10\r\n", 206, "bytes 0-999/1000", 0, 1000},
      {"Range: bytes=0-10\r\nRange: bytes=-1\r\n", 206, "bytes 999-999/1000", 999, 1},
  };
  // One keep-alive connection carries every request, as a player's does.
  Client client;
  ASSERT_TRUE(client.connected());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headers.empty() ? "(no Range)" : std::string(c.headers));
    client.send(get(target, c.headers));
    const HttpAnswer a = client.read_answer();
    ASSERT_EQ(a.status, c.status) << a.head;
    EXPECT_EQ(a.header("Connection"), "(absent)");
    if (c.status == 416) {
      EXPECT_EQ(a.header("Content-Type"), "text/plain; charset=UTF-8");
      EXPECT_EQ(a.body, "Range not satisfiable");
      continue;
    }
    EXPECT_EQ(a.header("Content-Type"), "video/mp4");
    EXPECT_EQ(a.header("Accept-Ranges"), "bytes");
    EXPECT_EQ(a.header("Content-Range"), c.content_range);
    EXPECT_EQ(a.header("Content-Length"), std::to_string(c.length));
    EXPECT_EQ(a.body, file.substr(c.start, c.length));
  }
}

// The body goes out in pieces (a short first one, then whole blocks): answers that span
// several keep every byte in its place.
TEST_F(StreamSocket, AnswersOfSeveralPiecesCarryTheFileInOrder) {
  std::string file(700 * 1024 + 3, '\0');
  std::uint32_t state = 12345;
  for (char& c : file) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 23);
  }
  write(*dir_ / "pieces.mp4", file);
  const std::string target = issued(*dir_ / "pieces.mp4");
  struct Case {
    std::string headers;
    std::size_t start, length;
  } cases[] = {
      {"", 0, file.size()},
      {"Range: bytes=1-\r\n", 1, file.size() - 1},
      {"Range: bytes=16383-16385\r\n", 16383, 3},
      {"Range: bytes=5000-300000\r\n", 5000, 295001},
      {"Range: bytes=-600001\r\n", file.size() - 600001, 600001},
  };
  Client client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headers);
    client.send(get(target, c.headers));
    const HttpAnswer a = client.read_answer();
    ASSERT_EQ(a.body.size(), c.length) << a.head;
    EXPECT_TRUE(a.body == file.substr(c.start, c.length));
  }
}

TEST_F(StreamSocket, AnswersErrorsAsPlainText) {
  const std::string hidden = (*dir_ / "never-issued.mp4").string();
  write(hidden, "secret");
  const std::string dir = percent_encode(dir_->string());
  // What is not a regular file cannot be opened as one, and opening a pipe never waits.
  fs::create_directory(*dir_ / "folder.mp4");
  ::mkfifo((*dir_ / "pipe.mp4").c_str(), 0600);
  struct Case {
    std::string target;
    std::string host_line;
    int status;
    std::string_view body;
  } cases[] = {
      {issued(*dir_ / "empty.mp4"), kHostLine, 416, "Range not satisfiable"},
      {"/", kHostLine, 404, "Not found"},
      {"/index.html", kHostLine, 404, "Not found"},
      {"/video?path=" + dir + "%2Fx%FF.mp4", kHostLine, 400, "Invalid path"},
      {issued(*dir_ / "missing.mp4"), kHostLine, 404, "File not found"},
      // An existing file whose URL this process never answered is as good as absent.
      {"/video?path=" + percent_encode(hidden), kHostLine, 404, "File not found"},
      {"/video?path=" + percent_encode(hidden),
       "Host: localhost:" + std::to_string(port()) + "\r\n", 403, "Forbidden"},
      {issued(*dir_ / "clip.mp4"), "Host: evil.example:" + std::to_string(port()) + "\r\n", 403,
       "Forbidden"},
      {issued(*dir_ / "clip.mp4"), "", 403, "Forbidden"},
      {issued(*dir_ / "folder.mp4"), kHostLine, 500, "Cannot open file"},
      {issued(*dir_ / "pipe.mp4"), kHostLine, 500, "Cannot open file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target + " " + std::string(c.host_line));
    Client client;
    // HTTP/1.0, so that a request without Host reaches the server's own check.
    client.send("GET " + c.target + " HTTP/1.0\r\n" + std::string(c.host_line) + "\r\n");
    const HttpAnswer a = client.read_answer();
    EXPECT_EQ(a.status, c.status) << a.head;
    EXPECT_EQ(a.header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(a.body, c.body);
  }
}

TEST_F(StreamSocket, ServesAwkwardPathsAndLongTargets) {
  const std::string file = clip();
  // "%ZZ" in a target is kept as it stands; names with & % + # and non-ASCII letters
  // come back unchanged through the issued URL.
  write(*dir_ / "%ZZ.mp4", file);
  issue_stream_url((*dir_ / "%ZZ.mp4").string());
  const std::string raw = "/video?path=" + percent_encode(dir_->string()) + "/%ZZ.mp4";
  EXPECT_EQ(fetch(raw).body, file);
  write(*dir_ / "Maç 1 &%+#.mp4", file);
  EXPECT_EQ(fetch(issued(*dir_ / "Maç 1 &%+#.mp4")).body, file);
  // The longest target a real path gives: 4095 bytes, every one percent-encoded, with more
  // than a browser's worth of headers.
  fs::path longest = *dir_;
  const std::string letters = [] {
    std::string s;
    for (int i = 0; i < 127; ++i) s += "ç";
    return s;
  }();
  while (kPathMax - longest.native().size() - 1 > 255) longest /= letters;
  fs::create_directories(longest);
  const std::size_t left = kPathMax - longest.native().size() - 1;
  longest /= letters.substr(0, left / 2 * 2) + (left % 2 ? "&" : "");
  ASSERT_EQ(longest.native().size(), kPathMax);
  write(longest, file);
  const std::string longest_target = issued(longest);
  ASSERT_GT(longest_target.size(), 12000u);
  const std::string browser_headers =
      "User-Agent: Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)\r\n"
      "Accept: */*\r\nAccept-Language: en-US,en;q=0.9\r\nAccept-Encoding: identity\r\n"
      "Icy-MetaData: 1\r\nReferer: tivra://app/videos/" +
      std::string(2000, 'r') + "/analysis\r\nRange: bytes=10-19\r\n";
  const HttpAnswer a = fetch(longest_target, browser_headers);
  EXPECT_EQ(a.status, 206) << a.head;
  EXPECT_EQ(a.body, file.substr(10, 10));
  // A target longer than any path is refused at once, not waited on.
  std::string too_long;
  while (too_long.size() < 64 * 1024) too_long += "/video?path=";
  too_long += issued(*dir_ / "clip.mp4").substr(kPrefix.size());
  EXPECT_EQ(fetch(too_long, browser_headers).status, 414);
  // A path with a NUL byte would name a shorter path to the system: it names nothing.
  const std::string with_nul = (*dir_ / "clip.mp4").string() + std::string(1, '\0') + ".txt";
  issue_stream_url(with_nul);
  EXPECT_EQ(fetch("/video?path=" + percent_encode(with_nul)).body, "File not found");
}

TEST_F(StreamSocket, ARawNulInTheTargetIsAnInvalidPath) {
  const std::string nul(1, '\0');
  const std::string cases[] = {
      issued(*dir_ / "clip.mp4") + nul + ".txt",
      issued(*dir_ / "clip.mp4") + nul,
      "/video?path=" + nul,
      nul + "/video?path=x",
      "/" + nul + "x",
  };
  for (const auto& target : cases) {
    SCOPED_TRACE(percent_encode(target));
    Client client;
    client.send(get(target));
    const HttpAnswer a = client.read_answer();
    EXPECT_EQ(a.status, 400) << a.head;
    EXPECT_EQ(a.body, "Invalid path");
  }
}

TEST_F(StreamSocket, HeadAnswersCarryTheHeadersWithoutABody) {
  Client client;
  client.send(get(issued(*dir_ / "clip.mp4"), "Range: bytes=100-199\r\n", "HEAD"));
  const HttpAnswer a = client.read_answer(/*head_request=*/true);
  EXPECT_EQ(a.status, 206);
  EXPECT_EQ(a.header("Content-Length"), "100");
  EXPECT_EQ(a.header("Content-Range"), "bytes 100-199/1000");
  // The next answer on the connection follows right after the head.
  client.send(get(issued(*dir_ / "clip.mp4"), "Range: bytes=0-3\r\n"));
  EXPECT_EQ(client.read_answer().body, clip().substr(0, 4));
}

TEST_F(StreamSocket, PrintsEachRequestsLinesTogether) {
  const fs::path path = *dir_ / "clip.mp4";
  const std::string target = issued(path);
  StdoutCapture capture;
  EXPECT_EQ(fetch(target, "Range: bytes=100-199\r\n").status, 206);
  EXPECT_EQ(fetch("/video?path=%FF").status, 400);
  const std::string out = capture.wait_for("📹 Response sent successfully");
  EXPECT_NE(out.find("📹 Gelen istek: " + target + "\n📹 Decoded path: " + path.string() +
                     "\n📹 File size: 1000 bytes\n📹 Serving bytes 100-199 (total: 100)\n"
                     "📹 Response sent successfully\n"),
            std::string::npos)
      << out;
  const std::string invalid = capture.wait_for("📹 Gelen istek: /video?path=%FF\n");
  EXPECT_NE(invalid.find("📹 Gelen istek: /video?path=%FF\n"), std::string::npos) << invalid;
  EXPECT_EQ(invalid.find("Decoded path: \xFF"), std::string::npos);
}

TEST_F(StreamSocket, PortInUsePrintsTheFailureAndURLsStillAnswer) {
  // The suite's own server holds the port.
  StdoutCapture capture;
  EXPECT_FALSE(start_stream_server());
  EXPECT_NE(capture.text().find("🎬 Video server başlatılıyor: 127.0.0.1:" + std::to_string(port()) +
                                "\n❌ Video server başlatılamadı: Address already in use (os error "
                                "98)\n"),
            std::string::npos)
      << capture.text();
  bridge::Dispatcher dispatcher;
  bridge::add_commands(dispatcher, bridge::command_table(), bridge::make_command_services());
  const bridge::Answer a =
      bridge::call_and_wait(dispatcher, "get_video_stream_url", R"({"path": "/v/a.mp4"})");
  EXPECT_TRUE(a.ok());
  EXPECT_EQ(a.value(), "http://127.0.0.1:" + std::to_string(port()) + "/video?path=%2Fv%2Fa.mp4");
}

// ctest names a port of the tests' own; the server and its URLs use it, not the default.
TEST_F(StreamSocket, ListensOnThePortTheEnvironmentNames) {
  const char* named = std::getenv("TIVRA_STREAM_PORT");
  if (named == nullptr) GTEST_SKIP() << "TIVRA_STREAM_PORT is not set here";
  const int wanted = std::atoi(named);
  ASSERT_NE(wanted, kDefaultPort);
  EXPECT_EQ(port(), wanted);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(wanted));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  EXPECT_EQ(issue_stream_url("/v/a.mp4"),
            "http://127.0.0.1:" + std::string(named) + "/video?path=%2Fv%2Fa.mp4");
}

TEST_F(StreamSocket, AStalledReaderDoesNotDelayAnotherConnection) {
  const std::string target = big_file("stalled.mp4", 256 << 20);
  Client stalled(4096);
  stalled.send(get(target));
  std::this_thread::sleep_for(200ms);  // its answer fills the socket buffers and waits
  const auto begin = Clock::now();
  Client other;
  other.send(get(target, "Range: bytes=0-99\r\n"));
  const HttpAnswer a = other.read_answer(false, 3s);
  EXPECT_EQ(a.status, 206);
  EXPECT_EQ(a.body.size(), 100u);
  EXPECT_LT(Clock::now() - begin, 1s);
}

TEST_F(StreamSocket, IdleConnectionsNeitherStarvePlayersNorLinger) {
  const unsigned limit = connection_limit();
  rlimit descriptors{};
  ::getrlimit(RLIMIT_NOFILE, &descriptors);
  // Both ends of every connection are in this process.
  if (limit < 1200 || descriptors.rlim_cur < 2 * limit + 100) {
    GTEST_SKIP() << "the descriptor limit here (" << descriptors.rlim_cur << ") is too low";
  }
  const auto opened = Clock::now();
  // A reader that stalls mid-answer, a request that never ends, and 1,100 idle connections.
  const std::string big = big_file("held.mp4", 16 << 20);
  Client stalled(4096);
  stalled.send(get(big));
  Client partial;
  partial.send("GET /video?path=");
  std::vector<std::unique_ptr<Client>> held;
  auto hold = [&](std::size_t count) {
    while (held.size() < count) {
      held.push_back(std::make_unique<Client>());
      ASSERT_TRUE(held.back()->connected());
    }
  };
  hold(1100);

  // A player still gets its bytes at once.
  const std::string target = issued(*dir_ / "clip.mp4");
  const auto begin = Clock::now();
  Client player;
  player.send(get(target, "Range: bytes=0-99\r\n"));
  const HttpAnswer a = player.read_answer(false, 3s);
  EXPECT_EQ(a.status, 206);
  EXPECT_EQ(a.body, clip().substr(0, 100));
  EXPECT_LT(Clock::now() - begin, 1s);

  // At the limit (every connection taken once the last one's answer came) a new connection
  // is turned away at once rather than left waiting.
  hold(limit - 4);
  Client last;
  last.send(get(target, "Range: bytes=0-0\r\n"));
  EXPECT_EQ(last.read_answer(false, 5s).status, 206);
  const auto turned = Clock::now();
  Client over;
  const HttpAnswer busy = over.read_answer(false, 2s);
  EXPECT_EQ(busy.status, 503) << busy.head;
  EXPECT_EQ(busy.body, "Too many connections");
  EXPECT_LT(Clock::now() - turned, 1s);
  // As soon as one goes, another is served again.
  held.pop_back();
  std::this_thread::sleep_for(200ms);
  Client again;
  again.send(get(target, "Range: bytes=0-0\r\n"));
  EXPECT_EQ(again.read_answer(false, 2s).status, 206);

  // Connections without a complete request are closed after 10 s, one waiting for its next
  // request too; one that is being answered is not.
  std::this_thread::sleep_until(opened + 11s);
  EXPECT_TRUE(partial.read_to_end(1s).has_value());
  EXPECT_TRUE(held.front()->read_to_end(1s).has_value());
  EXPECT_TRUE(player.read_to_end(3s).has_value());
  const HttpAnswer whole = stalled.read_answer(false, 10s);
  EXPECT_EQ(whole.status, 200);
  EXPECT_EQ(whole.body.size(), std::size_t{16} << 20);
}

TEST_F(StreamSocket, AFileCutShortMidAnswerEndsTheAnswerAndTheServerIdles) {
  constexpr off_t kSize = 64 << 20;
  constexpr off_t kCut = 16 << 20;
  const std::string target = big_file("shrinking.mp4", kSize);
  Client client(65536);
  client.send(get(target));
  ASSERT_EQ(client.read_some(1 << 20, 5s), 1u << 20);
  fs::resize_file(*dir_ / "shrinking.mp4", kCut);
  // The answer promised 64 MiB; it ends early with the connection closed, having sent at
  // least what the file still holds.
  const auto rest = client.read_to_end(10s);
  EXPECT_TRUE(rest.has_value()) << "the answer did not end";
  if (rest) {
    const std::size_t received = (1u << 20) + *rest;  // head included
    EXPECT_GE(received, static_cast<std::size_t>(kCut));
    EXPECT_LT(received, static_cast<std::size_t>(kSize));
  }
  // Nothing keeps turning over afterwards.
  const double cpu_before = process_cpu_seconds();
  std::this_thread::sleep_for(1s);
  EXPECT_LT(process_cpu_seconds() - cpu_before, 0.2);
  EXPECT_EQ(fetch(target, "Range: bytes=-10\r\n").header("Content-Range"),
            "bytes 16777206-16777215/16777216");
}

// A thumbnail made by a stand-in FFmpeg in a temporary folder shared by every user, like
// /tmp, beside a file only this user may read.
class GeneratedImage {
 public:
  GeneratedImage()
      : shared_(root_.path() / "tmp"),
        secret_(root_.path() / "secret.txt"),
        tmpdir_("TMPDIR", shared_.string()),
        runtime_dir_("XDG_RUNTIME_DIR", std::nullopt) {
    using namespace tivra::media::testing;
    fs::permissions(root_.path(), static_cast<fs::perms>(0755));
    fs::create_directory(shared_);
    ::chmod(shared_.c_str(), 01777);
    write_file(secret_, "top secret");
    fs::permissions(secret_, fs::perms::owner_read | fs::perms::owner_write);
    write_script(root_.path() / "bin" / "ffmpeg",
                 "case \"$1\" in -version) exit 0;; esac\nfor last; do :; done\n"
                 "printf '\\377\\330\\377 image' > \"$(dirname \"$last\")/thumb_0001.jpg\"");
  }

  static constexpr std::string_view kImage = "\xFF\xD8\xFF image";

  // Makes the thumbnail; answers its URL's target.
  std::string make() {
    media::testing::ScopedCwd cwd(root_.path() / "bin");
    const auto made = media::generate_video_thumbnails("/v.mp4", 10);
    if (!made.ok() || made.value().size() != 1) {
      ADD_FAILURE() << (made.ok() ? "not one image" : made.error());
      return {};
    }
    return made.value()[0].substr(("http://" + address_text()).size());
  }
  static fs::path path_of(const std::string& target) {
    return percent_decode(target.substr(kPrefix.size()));
  }
  const fs::path& shared() const { return shared_; }
  const fs::path& secret() const { return secret_; }

 private:
  media::testing::TempFolder root_;
  fs::path shared_;
  fs::path secret_;
  media::testing::ScopedEnv tmpdir_;
  media::testing::ScopedEnv runtime_dir_;
};

TEST_F(StreamSocket, AGeneratedImageIsNeverServedThroughALinkInItsPlace) {
  GeneratedImage image;
  const std::string target = image.make();
  ASSERT_FALSE(target.empty());
  EXPECT_EQ(fetch(target).body, GeneratedImage::kImage);

  // Even a link put in the image's place by this user is not followed.
  const fs::path path = GeneratedImage::path_of(target);
  fs::remove(path);
  fs::create_symlink(image.secret(), path);
  const HttpAnswer linked = fetch(target);
  EXPECT_EQ(linked.status, 500);
  EXPECT_EQ(linked.body, "Cannot open file");
}

TEST_F(StreamSocket, AGeneratedImageIsServedOnlyAsItselfWhateverOtherUsersDo) {
  if (auto why = tivra::testing::why_not_other_users(); !why.empty()) GTEST_SKIP() << why;
  GeneratedImage image;
  // Another user first plants the thumbnails' folder name in the shared folder, open to all.
  const uid_t other = tivra::testing::unused_uid(42600);
  ASSERT_EQ(tivra::testing::run_as(
                other, "mkdir -m 0777 " + tivra::testing::sh_quote(
                                              (image.shared() / "tivra_desk_thumbnails").string())),
            0);
  const std::string target = image.make();
  ASSERT_FALSE(target.empty());
  EXPECT_EQ(fetch(target).body, GeneratedImage::kImage);

  // The other user tries to swap the image's folder for one that links to the secret.
  const std::string folder =
      tivra::testing::sh_quote(GeneratedImage::path_of(target).parent_path().string());
  tivra::testing::run_as(other, "mv " + folder + " " + folder + ".gone 2> /dev/null && mkdir " +
                                    folder + " && ln -s " +
                                    tivra::testing::sh_quote(image.secret().string()) + " " +
                                    folder + "/thumb_0001.jpg");
  const HttpAnswer a = fetch(target);
  EXPECT_EQ(a.status, 200);
  EXPECT_EQ(a.body, GeneratedImage::kImage);
}

}  // namespace
}  // namespace tivra::stream
