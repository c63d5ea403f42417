#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tivra::stream {

inline constexpr std::uint16_t kPort = 48765;
inline constexpr std::string_view kHost = "127.0.0.1";
inline constexpr std::string_view kPrefix = "/video?path=";

// "127.0.0.1:48765", used for binding, logging and the Host check.
std::string address_text();

// "http://127.0.0.1:48765/video?path=" + the path percent-encoded byte by byte.
std::string stream_url(std::string_view path);

}  // namespace tivra::stream
