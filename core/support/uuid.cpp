/*
 * Draws 16 random bytes, four from each 32-bit draw of a per-thread random_device. It stamps the
 * version-4 and variant bits, then prints the bytes as hex with dashes before bytes 4, 6, 8 and
 * 10.
 */
#include "core/support/uuid.hpp"

#include <array>
#include <cstdint>
#include <random>

namespace tivra {

std::string new_uuid_v4() {
  static thread_local std::random_device device;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t r = device();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[bytes[i] >> 4]);
    out.push_back(kHex[bytes[i] & 0x0F]);
  }
  return out;
}

}  // namespace tivra
