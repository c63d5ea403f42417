#include <windows.h>

#include <system_error>

#include "core/support/platform.hpp"
#include "core/support/win32.hpp"

namespace tivra::platform {
namespace fs = std::filesystem;

std::string_view architecture_name() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#else
  return "unknown";
#endif
}

std::string_view ffmpeg_file_name() {
  return "ffmpeg.exe";
}

namespace {
std::optional<fs::path> under_variable(const wchar_t* variable, std::string_view identifier) {
  const auto value = win32::environment(variable);
  if (!value) return std::nullopt;
  return fs::path(*value) / win32::wide(identifier);
}
}  // namespace

// %APPDATA% (roaming) holds the settings, %LOCALAPPDATA% what belongs to this machine only.
std::optional<fs::path> app_config_dir(std::string_view identifier) {
  return under_variable(L"APPDATA", identifier);
}
std::optional<fs::path> default_pg_password_file() {
  auto folder = under_variable(L"APPDATA", "postgresql");
  if (!folder) return std::nullopt;
  return *folder / L"pgpass.conf";
}
std::optional<fs::path> app_data_dir(std::string_view identifier) {
  return under_variable(L"LOCALAPPDATA", identifier);
}
std::optional<fs::path> app_cache_dir(std::string_view identifier) {
  auto data = app_data_dir(identifier);
  if (!data) return std::nullopt;
  return *data / L"cache";
}

fs::path temp_dir() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return fs::path(L"C:\\Windows\\Temp");
  return fs::path(std::wstring(buffer, length));
}

// The temporary folder Windows gives each user lies in the user's own profile, which no other
// user may enter: the private folder is made directly in it.
fs::path user_temp_dir() {
  return temp_dir() / L"tivra";
}

// Sockets are no descriptors on Windows and there is no limit to raise: the stream server's
// own cap on connections is what holds.
std::uint64_t raise_open_file_limit() {
  return UINT64_MAX;
}

std::optional<std::string> environment_variable(const char* name) {
  const std::wstring wide_name = win32::wide(name);
  const DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD written = ::GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
  if (written >= size) return std::nullopt;
  value.resize(written);
  return win32::narrow(value);
}

char path_list_separator() {
  return ';';
}

// A program Windows starts directly: a regular file named .exe or .com.
bool is_executable_file(const fs::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return false;
  }
  std::wstring extension = path.extension().native();
  for (auto& c : extension) c = static_cast<wchar_t>(::towlower(c));
  return extension == L".exe" || extension == L".com";
}

std::optional<fs::path> executable_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) {
      buffer.resize(length);
      return fs::path(buffer);
    }
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

// The resources are installed beside the executable, in its "resources" folder.
std::optional<fs::path> resource_dir() {
  auto exe = executable_path();
  if (!exe || !exe->has_parent_path()) return std::nullopt;
  fs::path dir = exe->parent_path() / L"resources";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  return dir;
}

}  // namespace tivra::platform
