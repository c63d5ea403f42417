#include "core/support/number_text.hpp"

#include <charconv>

namespace tivra {

std::string shortest_decimal(double value) {
  // Fixed notation without a precision gives the shortest text that round-trips.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

}  // namespace tivra
