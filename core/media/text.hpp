#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace tivra::media {

// The bytes as UTF-8 text: each maximal ill-formed sequence becomes one U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// A path as text, with any part that is not valid UTF-8 replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace tivra::media
