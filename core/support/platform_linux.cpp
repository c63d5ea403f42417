/*
 * Linux answers to the platform queries. Folders come from the XDG variables, falling back to
 * folders under $HOME. The temporary folders, the open-descriptor limit, environment lookup and
 * the executable check are answered here as well. resource_dir builds on executable_path, which
 * reads the /proc/self/exe link, and user_temp_dir builds on temp_dir.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "core/support/platform.hpp"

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
  return "ffmpeg";
}

namespace {
// Uses $variable when it is set and not empty, else $HOME joined with the fallback, and answers
// nothing when neither is usable. With XDG_CONFIG_HOME unset, HOME=/home/a and identifier "app",
// this gives /home/a/.config/app.
std::optional<fs::path> xdg_dir(const char* variable, const char* fallback_under_home,
                                std::string_view identifier) {
  const char* value = std::getenv(variable);
  if (value && *value) return fs::path(value) / identifier;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::nullopt;
  return fs::path(home) / fallback_under_home / identifier;
}
}  // namespace

std::optional<fs::path> app_config_dir(std::string_view identifier) {
  return xdg_dir("XDG_CONFIG_HOME", ".config", identifier);
}
std::optional<fs::path> default_pg_password_file() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::nullopt;
  return fs::path(home) / ".pgpass";
}
std::optional<fs::path> app_data_dir(std::string_view identifier) {
  return xdg_dir("XDG_DATA_HOME", ".local/share", identifier);
}
std::optional<fs::path> app_cache_dir(std::string_view identifier) {
  return xdg_dir("XDG_CACHE_HOME", ".cache", identifier);
}

fs::path temp_dir() {
  std::error_code ec;
  fs::path p = fs::temp_directory_path(ec);
  // Falls back to /tmp when the library finds no usable temporary folder.
  return ec ? fs::path("/tmp") : p;
}

fs::path user_temp_dir() {
  // A relative or stale value is ignored, as the base directory rules ask.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
    std::error_code ec;
    if (fs::is_directory(runtime, ec)) return fs::path(runtime) / "tivra";
  }
  // The effective user id keeps the name apart per user in the shared folder: user id 1000 gives
  // /tmp/tivra-1000.
  return temp_dir() / ("tivra-" + std::to_string(::geteuid()));
}

std::uint64_t raise_open_file_limit() {
  rlimit limit{};
  // When the limit cannot be read, 1024 is answered and nothing is changed.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    // When raising fails, `limit` keeps the old values, and the old soft limit is what gets
    // answered.
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  // An unlimited soft limit is reported as UINT64_MAX.
  return limit.rlim_cur == RLIM_INFINITY ? UINT64_MAX : static_cast<std::uint64_t>(limit.rlim_cur);
}

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

char path_list_separator() {
  return ':';
}

bool is_executable_file(const fs::path& path) {
  struct stat st {};
  // stat follows links, so a link to a regular file counts. access checks execute permission for
  // the real user id.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::optional<fs::path> executable_path() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return p;
}

std::optional<fs::path> resource_dir() {
  auto exe = executable_path();
  if (!exe || !exe->has_parent_path()) return std::nullopt;
  // Goes up from the executable's folder: /usr/bin/tivra gives /usr/share/tivra.
  fs::path dir = exe->parent_path().parent_path() / "share" / "tivra";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  return dir;
}

}  // namespace tivra::platform
