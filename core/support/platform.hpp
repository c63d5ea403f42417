#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Platform-dependent names, folders and checks (platform_linux.cpp here).
//
// What a port to another system (Windows) gives: platform files of its own beside the shared
// code, which the build picks by their names (*_linux.cpp and *_posix.cpp here,
// *_windows.cpp there), behind these headers:
// - support/platform.hpp (this file): folders (configuration, data, cache, temporary), the
//   FFmpeg file name, the PATH separator, executables, the open-file limit;
// - support/os_error.hpp: the system's error texts ("message (os error N)");
// - support/files.hpp: creating a file, looking at one and reading it at offsets without
//   following links where asked (the stream server, the SQL bridge);
// - support/private_folder.hpp: a folder only this user may enter (make_private_folder);
// - support/text_file.hpp: reading and atomically replacing the exchange files;
// - media/process.hpp: child processes (start with arguments, read output, stop, wait, end
//   them all when the application closes) and media/file_version.hpp;
// - stream/sockets.hpp: the stream server's listening socket and turning connections away;
// - a shell backend (core/shell/<toolkit>/, see core/shell/shell.hpp): window, web view,
//   native dialogs, single-instance hand-over, main loop and the page's transport script.
// Paths cross the shared code as UTF-8 text (support/path_text.hpp converts a path either
// way); a platform file converts them where its system calls want another form (UTF-16 on
// Windows, through support/win32.hpp). Also split by platform: media/deliver, work_folder and
// export_target (the export's output and work files). Still POSIX: the development server,
// which is a development tool.
namespace tivra::platform {

// The build's processor family, as named in user-facing texts.
std::string_view architecture_name();
// The file name of the FFmpeg executable on this platform.
std::string_view ffmpeg_file_name();

// $XDG_CONFIG_HOME (or ~/.config) joined with the application's identifier. Not created here.
std::optional<std::filesystem::path> app_config_dir(std::string_view identifier);
// Where the PostgreSQL client looks for the user's saved passwords when PGPASSFILE is not set:
// ~/.pgpass (on Windows %APPDATA%\postgresql\pgpass.conf).
std::optional<std::filesystem::path> default_pg_password_file();
// Per-user data and cache folders of the web view (XDG data and cache homes + identifier).
std::optional<std::filesystem::path> app_data_dir(std::string_view identifier);
std::optional<std::filesystem::path> app_cache_dir(std::string_view identifier);
// The system temporary folder ($TMPDIR, else /tmp).
std::filesystem::path temp_dir();
// Where this user's private folder for temporary work goes: "tivra" in $XDG_RUNTIME_DIR when
// that names an existing folder (a per-user folder no one else can enter), else "tivra-" and
// the user id in the system temporary folder, which others share. Not created here; see
// make_private_folder.
std::filesystem::path user_temp_dir();
// Raises this process's limit on open descriptors to the most the system allows it (its hard
// limit), so that many connections cannot run it out of them; answers the limit now in
// force.
std::uint64_t raise_open_file_limit();
// The value of the environment variable `name` as UTF-8 text; nothing when it is not set.
std::optional<std::string> environment_variable(const char* name);
// The separator of the folders listed in PATH.
char path_list_separator();
// Whether `path` names a regular file (through links) that this process may run.
bool is_executable_file(const std::filesystem::path& path);
// The full path of the running executable, when it can be read.
std::optional<std::filesystem::path> executable_path();
// The folder the application's resources are installed in (../share/tivra beside the
// executable), when it exists.
std::optional<std::filesystem::path> resource_dir();

}  // namespace tivra::platform
