#include "core/media/text.hpp"

#include "core/support/path_text.hpp"

namespace tivra::media {
namespace {
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool in(unsigned char c, unsigned char lo, unsigned char hi) {
  return c >= lo && c <= hi;
}
}  // namespace

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // The length the lead byte announces and the range its second byte must fall in, which
    // rules out overlong forms, surrogates and code points past U+10FFFF.
    std::size_t length = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (in(c, 0xC2, 0xDF)) {
      length = 2;
    } else if (c == 0xE0) {
      length = 3, lo = 0xA0;
    } else if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) {
      length = 3;
    } else if (c == 0xED) {
      length = 3, hi = 0x9F;
    } else if (c == 0xF0) {
      length = 4, lo = 0x90;
    } else if (in(c, 0xF1, 0xF3)) {
      length = 4;
    } else if (c == 0xF4) {
      length = 4, hi = 0x8F;
    }
    std::size_t good = length ? 1 : 0;
    while (good && good < length && i + good < n) {
      const auto cc = static_cast<unsigned char>(bytes[i + good]);
      const bool fits = good == 1 ? in(cc, lo, hi) : in(cc, 0x80, 0xBF);
      if (!fits) break;
      ++good;
    }
    if (length && good == length) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      out.append(kReplacement);
      i += good ? good : 1;
    }
  }
  return out;
}

std::string path_text(const std::filesystem::path& path) {
#ifdef _WIN32
  // UTF-16 names convert whole (a surrogate alone becomes U+FFFD).
  return path_utf8(path);
#else
  return lossy_utf8(path.native());
#endif
}

}  // namespace tivra::media
