/*
 * Compares header names without regard to ASCII letter case and checks the Host header against
 * this server's own address text.
 */
#include "core/stream/headers.hpp"

#include "core/stream/stream_url.hpp"

namespace tivra::stream {
namespace {
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool host_is_ours(const Headers& headers) {
  const std::string expected = address_text();
  int hosts = 0;
  bool matches = false;
  for (const auto& header : headers) {
    if (!equals_ignoring_case(header.name, "Host")) continue;
    ++hosts;
    std::string_view value = header.value;
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
      value.remove_suffix(1);
    }
    // Trailing spaces and tabs are trimmed because the library keeps them. Each Host header
    // overwrites `matches`, but two or more fail the count check anyway.
    matches = value == expected;
  }
  return hosts == 1 && matches;
}

}  // namespace tivra::stream
