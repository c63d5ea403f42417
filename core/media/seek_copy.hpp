#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/file_version.hpp"
#include "core/media/picture_size.hpp"
#include "core/media/video_facts.hpp"

// Fast-seek copies: a smaller copy of a library video made for seeking (a key frame every half
// second, 540 lines), with the same frames at the same times as the original, so that frame N
// of the copy is frame N of the original. What is pure about them lives here: the copy's file
// name, its picture size, FFmpeg's arguments, and which copies go when the folder is full.
namespace tivra::media {

// The shorter side of a copy's picture, in pixels (never more than the original's).
inline constexpr int kSeekCopyLines = 540;
// The longest gap between two key frames of a copy, in seconds.
inline constexpr double kSeekCopyKeySeconds = 0.5;
// How much room the copies may take together unless told otherwise: 20 GB.
inline constexpr std::uint64_t kSeekCopyDefaultLimit = 20'000'000'000ull;
// What a copy of a second of video takes at most, as far as measured (a 540-line copy of a busy
// 1080p picture came to about 3 Mbit/s): used to check for room before a copy is made.
inline constexpr std::uint64_t kSeekCopyBytesPerSecond = 600'000;

// The copy's file name for one version of a file: changes with the path, the size, the
// modification time and the way copies are made (so copies made another way are not reused).
std::string seek_copy_name(const std::string& path, const FileVersion& version);
// Whether a file name in the copies' folder is a finished copy's (not a part being written).
bool is_seek_copy_name(std::string_view name);

// The copy's picture size for a picture shown at `width` × `height`: the shorter side becomes
// kSeekCopyLines (or stays as it is when shorter), the other keeps the proportions; both even,
// as the encoder needs.
PictureSize seek_copy_size(int width, int height);

// What the copy is made from.
struct SeekCopySource {
  std::string path;
  int picture_index = 0;           // the picture stream's index in the file
  PictureSize shown;               // its size as shown (after any turn)
  std::optional<int> sound_index;  // the first sound stream's index, when there is one
  std::string sound_codec;
};

// FFmpeg's arguments for the copy of `source` written to `out` (an MP4 whatever its name).
// Every picture is kept at its own time (no frame added or dropped, the original's time base
// and start), the sound is copied when a player plays it as it is (else made AAC), and the
// index goes to the front so a player opens the copy at once.
std::vector<std::string> seek_copy_args(const SeekCopySource& source, const std::string& out);

// The source of a copy from what ffprobe says of the original; none without a picture.
std::optional<SeekCopySource> seek_copy_source(const std::string& path, const VideoFacts& facts);

// One finished copy in the folder.
struct StoredCopy {
  std::string name;
  std::uint64_t bytes = 0;
  std::filesystem::file_time_type last_used;  // the copy's modification time
};

// The copies to remove so that the rest take at most `limit` bytes: the ones used longest ago
// first (by name when used at the same moment), never one named in `keep`.
std::vector<std::string> copies_to_evict(std::vector<StoredCopy> copies, std::uint64_t limit,
                                         const std::vector<std::string>& keep);

}  // namespace tivra::media
