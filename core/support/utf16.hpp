#pragma once
#include <string>
#include <string_view>

// Text crosses into Windows calls as UTF-16 and comes back as UTF-8: the application keeps
// every text and path in UTF-8 and converts only at the call.
namespace tivra {

// UTF-8 to UTF-16. A byte that begins no valid sequence becomes U+FFFD, and so does the valid
// beginning of a sequence cut short, as one character (overlongs, surrogates and values past
// U+10FFFF are not valid).
std::u16string utf8_to_utf16(std::string_view utf8);

// UTF-16 to UTF-8. A surrogate without its partner (Windows file names may hold one) becomes
// U+FFFD.
std::string utf16_to_utf8(std::u16string_view utf16);

}  // namespace tivra
