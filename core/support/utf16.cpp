/*
 * Converts between UTF-8 and UTF-16 by decoding one code point at a time and re-encoding it.
 * decode checks each UTF-8 sequence, using a second-byte range set by the lead byte, and reports
 * how many bytes to skip. Invalid input therefore turns into U+FFFD instead of failing. The UTF-16
 * side pairs surrogates and replaces any unpaired one.
 */
#include "core/support/utf16.hpp"

#include <cstdint>

namespace tivra {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The value and length of the sequence at `at`; length 1 and U+FFFD when no valid sequence
// starts there (or only the valid beginning of one that ends too early: its bytes are skipped
// together, the "maximal subpart" rule).
struct Decoded {
  char32_t value;
  std::size_t length;
};

// Example: E2 82 AC builds 0x02, then 0x82, then 0x20AC, with length 3. E2 82 at the end of input
// gives U+FFFD with length 2, one replacement for both bytes.
Decoded decode(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::uint8_t b0 = byte(at);
  if (b0 < 0x80) return {b0, 1};
  std::size_t need = 0;
  char32_t value = 0;
  // The allowed range of the second byte excludes overlongs, surrogates and values past
  // U+10FFFF.
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    value = b0 & 0x0F;
    // E0 with a second byte below A0 would be overlong; ED with one above 9F would encode a
    // surrogate.
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    value = b0 & 0x07;
    // F0 with a second byte below 90 would be overlong; F4 with one above 8F would pass U+10FFFF.
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return {kReplacement, 1};
  }
  std::size_t length = 1;
  for (; length <= need; ++length) {
    if (at + length >= s.size()) return {kReplacement, length};
    const std::uint8_t b = byte(at + length);
    const bool second = length == 1;
    // A bad byte ends the sequence without being consumed, so it is decoded afresh: E0 80 gives
    // two replacements.
    if (b < (second ? low : 0x80) || b > (second ? high : 0xBF)) return {kReplacement, length};
    value = (value << 6) | (b & 0x3F);
  }
  return {value, length};
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool is_high_surrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view utf8) {
  std::u16string out;
  // Each UTF-8 byte yields at most one UTF-16 unit (four bytes give two), so this reserve is
  // always enough.
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded d = decode(utf8, at);
    at += d.length;
    if (d.value < 0x10000) {
      out.push_back(static_cast<char16_t>(d.value));
    } else {
      // Example: U+1F600 gives v 0xF600, which becomes D83D and DE00.
      const char32_t v = d.value - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    const char16_t c = utf16[at];
    // Only a high surrogate directly followed by a low one forms a pair; the index then skips
    // both.
    if (is_high_surrogate(c) && at + 1 < utf16.size() && is_low_surrogate(utf16[at + 1])) {
      append_utf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                           (static_cast<char32_t>(utf16[at + 1]) - 0xDC00));
      ++at;
    } else if (is_high_surrogate(c) || is_low_surrogate(c)) {
      append_utf8(out, kReplacement);
    } else {
      append_utf8(out, c);
    }
  }
  return out;
}

}  // namespace tivra
