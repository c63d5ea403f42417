// The stream server's pure rules: reading the request target, the Range headers and the Host.
#include <gtest/gtest.h>

#include <limits>

#include "core/stream/byte_range.hpp"
#include "core/stream/headers.hpp"
#include "core/stream/stream_url.hpp"
#include "core/stream/target.hpp"

namespace tivra::stream {
namespace {

using Outcome = DecodedTarget::Outcome;

// Only targets beginning exactly with "/video?path=" are streams, and repeats of that prefix at
// the start are dropped. The rest is percent-decoded once, with either case of hex digit: %2541
// gives %41. A malformed escape or a '+' stays as written. A result that is not valid UTF-8 is
// kInvalidPath.
TEST(StreamTarget, DecodesThePathAfterThePrefix) {
  struct Case {
    std::string_view target;
    Outcome outcome;
    std::string_view path;
  } cases[] = {
      {"/video?path=%2Fv%2FMa%C3%A7%201.mp4", Outcome::kPath, "/v/Maç 1.mp4"},
      {"/video?path=%2fv%2Fa%c3%a7", Outcome::kPath, "/v/aç"},
      {"/video?path=/a b&c=d#e", Outcome::kPath, "/a b&c=d#e"},
      {"/video?path=a+b", Outcome::kPath, "a+b"},
      {"/video?path=%ZZ", Outcome::kPath, "%ZZ"},
      {"/video?path=%4", Outcome::kPath, "%4"},
      {"/video?path=50%", Outcome::kPath, "50%"},
      {"/video?path=%2541", Outcome::kPath, "%41"},
      {"/video?path=", Outcome::kPath, ""},
      // Repetitions of the prefix at the start go, wherever else it stands it stays.
      {"/video?path=/video?path=/video?path=%2Fa", Outcome::kPath, "/a"},
      {"/video?path=/video?path", Outcome::kPath, "/video?path"},
      {"/video?path=x/video?path=y", Outcome::kPath, "x/video?path=y"},
      {"/video?path=%2Fvideo%3Fpath%3D", Outcome::kPath, "/video?path="},
      {"/video?path=%FF", Outcome::kInvalidPath, ""},
      {"/video?path=%C3", Outcome::kInvalidPath, ""},
      {"/video?path=\xC3\xA7", Outcome::kPath, "ç"},
      {"/video?path=\xFF", Outcome::kInvalidPath, ""},
      // A raw NUL anywhere (a %00 decodes to a path that names no file instead).
      {std::string_view("/video?path=%2Fa\0.txt", 21), Outcome::kInvalidPath, ""},
      {std::string_view("/\0", 2), Outcome::kInvalidPath, ""},
      {"/video?path=%2Fa%00.txt", Outcome::kPath, std::string_view("/a\0.txt", 7)},
      {"/", Outcome::kNotStream, ""},
      {"/index.html", Outcome::kNotStream, ""},
      {"/video?path", Outcome::kNotStream, ""},
      {"/Video?path=%2Fa", Outcome::kNotStream, ""},
      {"/video?Path=%2Fa", Outcome::kNotStream, ""},
      {"//video?path=%2Fa", Outcome::kNotStream, ""},
      {"/video/?path=%2Fa", Outcome::kNotStream, ""},
      {"http://127.0.0.1:48765/video?path=%2Fa", Outcome::kNotStream, ""},
  };
  // An invalid or not-stream outcome comes with an empty path.
  for (const auto& c : cases) {
    const DecodedTarget decoded = decode_target(c.target);
    EXPECT_EQ(decoded.outcome, c.outcome) << c.target;
    EXPECT_EQ(decoded.path, c.path) << c.target;
  }
}

// Accepts one optional '+' followed by decimal digits, leading zeros allowed. It gives nothing for
// a sign, spaces, other notation, or a value past the largest 64-bit unsigned number.
TEST(StreamRange, ReadsOnlyPlainUnsignedDecimals) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::string_view text;
    std::optional<std::uint64_t> value;
  } cases[] = {
      {"0", 0},
      {"007", 7},
      {"+7", 7},
      {"18446744073709551615", kMax},
      {"18446744073709551616", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"++1", std::nullopt},
      {"-1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_range_number(c.text), c.value) << c.text;
}

// Builds an expected satisfiable answer; the fields go start, end, status, then the satisfiable
// flag.
ByteRange served(unsigned status, std::uint64_t start, std::uint64_t end) {
  return {start, end, status, true};
}

// Without a Range header the whole file is served with 200; with one, the status is 206 even when
// the value cannot be used and the whole file is sent. An end past the file is cut to size - 1,
// and -N gives the last N bytes: -100 of 1000 is 900 to 999. A start at or past the size, a start
// after the end, or -0 is unsatisfiable.
TEST(StreamRange, ResolvesRangeHeadersAgainstTheFileSize) {
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::uint64_t size;
    Headers headers;
    std::optional<ByteRange> expected;  // nothing: 416
  } cases[] = {
      {1000, {}, served(200, 0, 999)},
      {1000, {{"Accept", "*/*"}}, served(200, 0, 999)},
      {1000, {{"Range", "bytes=0-"}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=100-199"}}, served(206, 100, 199)},
      {1000, {{"Range", "bytes=900-5000"}}, served(206, 900, 999)},
      {1000, {{"Range", "bytes=-100"}}, served(206, 900, 999)},
      {1000, {{"Range", "bytes=-5000"}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=-1000"}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=999-999"}}, served(206, 999, 999)},
      {1000, {{"Range", "bytes=1000-"}}, std::nullopt},
      {1000, {{"Range", "bytes=200-100"}}, std::nullopt},
      {1000, {{"Range", "bytes=-0"}}, std::nullopt},
      {1000, {{"Range", "bytes=abc-def"}}, served(206, 0, 999)},
      {1000, {{"Range", "items=0-10"}}, served(206, 0, 999)},
      {1000, {{"range", "BYTES=0-10"}}, served(206, 0, 999)},
      {1000, {{"RANGE", "bytes=5-6"}}, served(206, 5, 6)},
      // Odd values: what cannot be read falls back, what follows a second "-" is ignored.
      {1000, {{"Range", "bytes="}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=-"}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=5"}}, served(206, 5, 999)},
      {1000, {{"Range", "bytes=+5-+10"}}, served(206, 5, 10)},
      {1000, {{"Range", "bytes=5-10-20"}}, served(206, 5, 10)},
      {1000, {{"Range", "bytes=10-abc"}}, served(206, 10, 999)},
      {1000, {{"Range", "bytes=-abc"}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=0-10, 20-30"}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=0-10 "}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=0-18446744073709551615"}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=0-18446744073709551616"}}, served(206, 0, 999)},
      {1000, {{"Range", "bytes=18446744073709551616-5"}}, served(206, 0, 5)},
      {1000, {{"Range", "bytes=18446744073709551615-"}}, std::nullopt},
      // Several headers: each sets what it names; a later one overrides an earlier one.
      {1000, {{"Range", "bytes=100-199"}, {"Range", "bytes=-50"}}, served(206, 950, 999)},
      {1000, {{"Range", "bytes=0-10"}, {"Range", "items=5-6"}}, served(206, 0, 10)},
      {1000, {{"Range", "bytes=0-10"}, {"Range", "bytes=20-"}}, std::nullopt},
      {1000, {{"Range", "bytes=1000-"}, {"range", "bytes=1-2"}}, served(206, 1, 2)},
      // An empty file has no byte to serve; a one-byte file has exactly one.
      {0, {}, std::nullopt},
      {0, {{"Range", "bytes=0-"}}, std::nullopt},
      {0, {{"Range", "bytes=-5"}}, std::nullopt},
      {1, {{"Range", "bytes=-0"}}, std::nullopt},
      {1, {{"Range", "bytes=0-0"}}, served(206, 0, 0)},
      {kMax, {{"Range", "bytes=-1"}}, served(206, kMax - 1, kMax - 1)},
  };
  for (const auto& c : cases) {
    const std::string label =
        std::to_string(c.size) + ": " + (c.headers.empty() ? "" : c.headers.back().value);
    const ByteRange range = resolve_range(c.size, c.headers);
    // Unsatisfiable cases compare only the flag, never start, end or status.
    if (c.expected) {
      EXPECT_EQ(range, *c.expected) << label;
    } else {
      EXPECT_FALSE(range.satisfiable) << label;
    }
  }
}

// Only plain decimals from 1 to 65535 are taken; null, empty, 0, signs, spaces, other notation or
// overflow keep the default 48765.
TEST(StreamPort, ReadsAWholePortNumberOrKeepsTheDefault) {
  const std::pair<const char*, std::uint16_t> cases[] = {
      {nullptr, 48765},  {"", 48765},       {"48775", 48775},
      {"1", 1},          {"65535", 65535},  {"0", 48765},
      {"65536", 48765},  {"-1", 48765},     {"+2", 48765},
      {" 48775", 48765}, {"48775 ", 48765}, {"4877x", 48765},
      {"0x10", 48765},   {"1e3", 48765},    {"99999999999999999999", 48765},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(port_from_text(text), expected) << (text ? text : "(none)");
  }
}

TEST(StreamHost, AcceptsOnlyTheServersOwnAddress) {
  struct Case {
    Headers headers;
    bool ours;
  } cases[] = {
      {{{"Host", "127.0.0.1:48765"}}, true},
      {{{"host", "127.0.0.1:48765"}, {"Range", "bytes=0-"}}, true},
      {{{"Host", "127.0.0.1:48765  "}}, true},
      {{}, false},
      {{{"Host", ""}}, false},
      {{{"Host", "localhost:48765"}}, false},
      {{{"Host", "127.0.0.1"}}, false},
      {{{"Host", "127.0.0.1:48766"}}, false},
      {{{"Host", "evil.example:48765"}}, false},
      {{{"Host", "127.0.0.1:48765.evil.example"}}, false},
      {{{"Host", "127.0.0.1:48765"}, {"Host", "evil.example"}}, false},
      {{{"Host", "127.0.0.1:48765"}, {"Host", "127.0.0.1:48765"}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host_is_ours(c.headers), c.ours)
        << (c.headers.empty() ? "(none)" : c.headers.back().value);
  }
}

}  // namespace
}  // namespace tivra::stream
