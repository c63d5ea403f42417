#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// Paths cross the application as UTF-8 text. A path made from a plain std::string, or read back
// with path::string(), is UTF-8 only where the system's own paths are bytes (Linux); on Windows
// the library converts through the system's code page instead. These two convert through UTF-8
// on every system.
namespace tivra {

// The path that the UTF-8 text `utf8` names (invalid bytes become U+FFFD on Windows).
std::filesystem::path utf8_path(std::string_view utf8);

// The path as UTF-8 text: the bytes themselves on Linux, the UTF-16 name converted on Windows
// (a surrogate without its partner becomes U+FFFD).
std::string path_utf8(const std::filesystem::path& path);

}  // namespace tivra
