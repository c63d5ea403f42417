/*
 * Converts between UTF-8 text and std::filesystem::path: on Windows through UTF-16 with
 * utf8_to_utf16 and utf16_to_utf8, elsewhere by copying the bytes unchanged.
 */
#include "core/support/path_text.hpp"

#ifdef _WIN32
#include "core/support/utf16.hpp"
#endif

namespace tivra {

std::filesystem::path utf8_path(std::string_view utf8) {
#ifdef _WIN32
  const std::u16string wide = utf8_to_utf16(utf8);
  // Each char16_t unit is copied into a wchar_t as it is.
  return std::filesystem::path(std::wstring(wide.begin(), wide.end()));
#else
  return std::filesystem::path(std::string(utf8));
#endif
}

std::string path_utf8(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::wstring& native = path.native();
  return utf16_to_utf8(std::u16string(native.begin(), native.end()));
#else
  return path.native();
#endif
}

}  // namespace tivra
