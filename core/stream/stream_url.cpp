#include "core/stream/stream_url.hpp"

#include "core/support/percent.hpp"

namespace tivra::stream {

std::string address_text() {
  return std::string(kHost) + ":" + std::to_string(kPort);
}

std::string stream_url(std::string_view path) {
  return "http://" + address_text() + std::string(kPrefix) + percent_encode(path);
}

}  // namespace tivra::stream
