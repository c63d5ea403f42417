#pragma once
#include <string>
#include <string_view>

namespace tivra {

// Percent-encodes every byte except ASCII letters, digits and "-._~", with upper-case hex.
std::string percent_encode(std::string_view bytes);

// "%" followed by two hex digits (either case) becomes that byte; any other "%" is copied
// as it stands, with what follows it; "+" stays "+".
std::string percent_decode(std::string_view text);

// Whether the bytes form valid UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace tivra
