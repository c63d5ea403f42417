#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tivra::media {

// The native side's project folder in the source tree. Run from a checkout, FFmpeg is also
// looked for there (and in its resources/ and binaries/ subfolders), relative to the working
// directory.
inline constexpr std::string_view kDevSourceFolder = "core";

// Appends `path` unless an equal path (compared folder name by folder name) is already there.
void append_unique(std::vector<std::filesystem::path>& list, const std::filesystem::path& path);

// The ordered candidate list: beside the executable, in the resource folder, then relative to
// the working directory. A missing executable path or resource folder skips its candidates.
std::vector<std::filesystem::path> ffmpeg_candidates(
    const std::optional<std::filesystem::path>& executable,
    const std::optional<std::filesystem::path>& resource_dir);

// The path between double quotes, with backslashes and double quotes escaped.
std::string quoted_path(std::string_view path);

// The first regular, executable file called `name` in the folders of a PATH value, in their
// listed order. An empty entry stands for the working directory.
std::optional<std::filesystem::path> find_on_path(std::string_view path_variable,
                                                  std::string_view name);

// The text a media command fails with when no working FFmpeg was found.
std::string ffmpeg_not_found_text();

// Whether FFmpeg starts at `path` and exits with 0 for "-version". Logs why not.
bool ffmpeg_self_test(const std::filesystem::path& path);

struct LocatorInputs {
  std::optional<std::filesystem::path> executable;
  std::optional<std::filesystem::path> resource_dir;
  std::optional<std::string> path_variable;
};

struct LocatorResult {
  std::optional<std::filesystem::path> path;  // the chosen FFmpeg
  std::string error;                          // the failure text when none was chosen
};

// Walks the candidates, then PATH; the first that exists and passes the self-test wins.
// Nothing is cached: every call looks again.
LocatorResult locate_ffmpeg(const LocatorInputs& inputs);
// The same with the running executable, the installed resource folder and $PATH.
LocatorResult locate_ffmpeg();

}  // namespace tivra::media
