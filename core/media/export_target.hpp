#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/media/export_clip.hpp"
#include "core/support/result.hpp"

// The export's side of the output's folder: what it refuses to write over, the folder beside
// the output where the videos on the way are made, its free space, and the subtitles kept
// beside the finished video.
namespace tivra::media {

inline constexpr const char* kOutputIsASource =
    "The output file is one of the videos being exported. Choose another name.";

// Why the export must not write to `output`, or none: it is one of the videos the clips that
// take part are read from (the same file, however it is named: through a link, a "..", or
// another hard link), a folder, or no path at all.
std::optional<std::string> output_refusal(const std::string& output,
                                          const std::vector<ExportClip>& clips);

// The folder the output is written into (a link's own file's folder, as delivery replaces
// the file a link leads to).
std::filesystem::path output_folder(const std::string& output);

// The bytes an unprivileged writer may still put on the disk of `folder`; none when that
// cannot be told.
std::optional<std::uintmax_t> free_bytes(const std::filesystem::path& folder);

// A new hidden folder in `folder` that only this user can enter, for the videos on the way;
// removed with everything in it when this goes.
class ScratchFolder {
 public:
  static Result<ScratchFolder> make_in(const std::filesystem::path& folder);
  ScratchFolder(ScratchFolder&& other) noexcept;
  ScratchFolder& operator=(ScratchFolder&&) = delete;
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }

 private:
  explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

// The name of the subtitles kept beside `output`: "reel.srt" for "reel.mp4" as `number` 1,
// "reel (2).srt" as 2, and so on.
std::filesystem::path kept_subtitles_path(const std::filesystem::path& output, int number);

// Writes `text` beside `output` under the first of its kept subtitle names that no file has
// yet, never replacing one; answers the path written.
Result<std::filesystem::path> keep_subtitles(const std::string& text,
                                             const std::filesystem::path& output);

}  // namespace tivra::media
