#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tivra::stream {

// The stream server's port when nothing else is asked for.
inline constexpr std::uint16_t kDefaultPort = 48765;
inline constexpr std::string_view kHost = "127.0.0.1";
inline constexpr std::string_view kPrefix = "/video?path=";

// The port named by the text of TIVRA_STREAM_PORT: a whole number from 1 to 65535; anything
// else (or no text) names kDefaultPort.
std::uint16_t port_from_text(const char* text);

// The stream server's port, read once from TIVRA_STREAM_PORT (so that tests can run while
// Tivra runs); 48765 unless it names another.
std::uint16_t port();

// "127.0.0.1:48765", used for binding, logging and the Host check.
std::string address_text();

// "http://127.0.0.1:48765/video?path=" + the path percent-encoded byte by byte.
std::string stream_url(std::string_view path);

}  // namespace tivra::stream
