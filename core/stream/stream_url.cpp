/*
 * Builds the stream server's address and URLs from one port, chosen by the first call to port.
 */
#include "core/stream/stream_url.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "core/support/percent.hpp"

namespace tivra::stream {

std::uint16_t port_from_text(const char* text) {
  if (text == nullptr) return kDefaultPort;
  const char* end = text + std::strlen(text);
  unsigned value = 0;
  const auto [stop, error] = std::from_chars(text, end, value);
  // from_chars must consume the whole text: "8080x" stops before the x and " 8080" fails at once,
  // both giving kDefaultPort, as do "0" and "70000".
  if (error != std::errc() || stop != end || value == 0 || value > 65535) return kDefaultPort;
  return static_cast<std::uint16_t>(value);
}

std::uint16_t port() {
  // Read once, on first use; later changes to TIVRA_STREAM_PORT go unseen.
  static const std::uint16_t chosen = port_from_text(std::getenv("TIVRA_STREAM_PORT"));
  return chosen;
}

std::string address_text() {
  return std::string(kHost) + ":" + std::to_string(port());
}

std::string stream_url(std::string_view path) {
  return "http://" + address_text() + std::string(kPrefix) + percent_encode(path);
}

}  // namespace tivra::stream
