#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tivra {

// The bytes of standard base64 text ('=' padding optional); none when the text holds any
// other character or a length no base64 text has.
std::optional<std::string> decode_base64(std::string_view text);

}  // namespace tivra
