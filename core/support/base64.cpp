/*
 * Decodes standard base64 by shifting six bits per character into an accumulator and taking out a
 * byte each time eight or more are gathered.
 */
#include "core/support/base64.hpp"

namespace tivra {

namespace {
int value_of(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // Once padding is gone, 4n+1 characters leave 6 spare bits, too few for a byte: "Q" is refused
  // while "QQ" decodes.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3 + 2);
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value_of(c);
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    // Example "QQ": Q is 16, two characters give 0x410 and count 12, so count drops to 4 and the
    // byte is 0x41; the last 4 bits are dropped.
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

}  // namespace tivra
