#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

// Platform-dependent names and folders. A Windows edition changes this file's implementation
// and the shell backend, nothing else.
namespace tivra::platform {

// The build's processor family, as named in user-facing texts.
std::string_view architecture_name();
// The file name of the FFmpeg executable on this platform.
std::string_view ffmpeg_file_name();

// $XDG_CONFIG_HOME (or ~/.config) joined with the application's identifier. Not created here.
std::optional<std::filesystem::path> app_config_dir(std::string_view identifier);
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
// The full path of the running executable, when it can be read.
std::optional<std::filesystem::path> executable_path();
// The folder the application's resources are installed in (../share/tivra beside the
// executable), when it exists.
std::optional<std::filesystem::path> resource_dir();

}  // namespace tivra::platform
