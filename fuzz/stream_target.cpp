// The request target as the stream server reads it (prefix, percent decoding, UTF-8, NUL
// bytes), and the percent-encoded form of a path that an issued URL carries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/stream/stream_url.hpp"
#include "core/stream/target.hpp"
#include "core/support/percent.hpp"
#include "fuzz/check.hpp"

namespace {

bool unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}
bool upper_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tivra;
  using Outcome = stream::DecodedTarget::Outcome;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool has_nul = bytes.find('\0') != std::string_view::npos;

  // As a raw target.
  const stream::DecodedTarget decoded = stream::decode_target(bytes);
  if (has_nul) FUZZ_CHECK(decoded.outcome == Outcome::kInvalidPath);
  if (!bytes.starts_with(stream::kPrefix) && !has_nul) {
    FUZZ_CHECK(decoded.outcome == Outcome::kNotStream);
  }
  if (decoded.outcome == Outcome::kPath) {
    FUZZ_CHECK(is_valid_utf8(decoded.path));
  } else {
    FUZZ_CHECK(decoded.path.empty());
  }

  // As a path: its encoded form holds only unreserved characters and upper-case escapes, and
  // decodes to the same bytes.
  const std::string encoded = percent_encode(bytes);
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%') {
      FUZZ_CHECK(i + 2 < encoded.size());
      FUZZ_CHECK(upper_hex(encoded[i + 1]) && upper_hex(encoded[i + 2]));
      i += 2;
    } else {
      FUZZ_CHECK(unreserved(encoded[i]));
    }
  }
  FUZZ_CHECK(percent_decode(encoded) == bytes);

  // The target of an issued URL names the path again.
  if (is_valid_utf8(bytes) && !has_nul) {
    const std::string url = stream::stream_url(bytes);
    const std::string origin = "http://" + stream::address_text();
    FUZZ_CHECK(url.starts_with(origin));
    const stream::DecodedTarget back = stream::decode_target(url.substr(origin.size()));
    FUZZ_CHECK(back.outcome == Outcome::kPath);
    FUZZ_CHECK(back.path == bytes);
  }
  return 0;
}
