#include "core/media/seek_copy.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tivra::media {
namespace {

// Names the way copies are made: a change to the arguments below changes it, so copies made
// the old way are not taken for new ones (they age out of the folder).
constexpr std::string_view kRecipe = "540p h264 ultrafast crf23 key0.5s copyts v1";

constexpr std::string_view kExtension = ".mp4";

int even_at_least_two(double value) {
  const long rounded = std::lround(value / 2) * 2;
  return static_cast<int>(std::max(2L, rounded));
}

}  // namespace

std::string seek_copy_name(const std::string& path, const FileVersion& version) {
  // FNV-1a, 64 bits, over the recipe, the path and the version's two numbers, NUL between.
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::string_view bytes) {
    for (const unsigned char c : bytes) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
    hash *= 1099511628211ull;  // a NUL after each part
  };
  mix(kRecipe);
  mix(path);
  mix(std::to_string(version.size) + ":" + std::to_string(version.modified_ns));
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(name) + std::string(kExtension);
}

bool is_seek_copy_name(std::string_view name) {
  if (name.size() != 16 + kExtension.size() || !name.ends_with(kExtension)) return false;
  return std::all_of(name.begin(), name.begin() + 16,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

PictureSize seek_copy_size(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const bool wide = width >= height;
  const int shorter = wide ? height : width;
  const int longer = wide ? width : height;
  int target = std::min(shorter, kSeekCopyLines);
  target = std::max(2, target - target % 2);
  const int other = even_at_least_two(static_cast<double>(longer) * target / shorter);
  return wide ? PictureSize{other, target} : PictureSize{target, other};
}

std::optional<SeekCopySource> seek_copy_source(const std::string& path, const VideoFacts& facts) {
  if (!facts.picture) return std::nullopt;
  SeekCopySource source;
  source.path = path;
  source.picture_index = facts.picture->index;
  source.shown = {facts.picture->shown_width(), facts.picture->shown_height()};
  if (facts.sound) {
    source.sound_index = facts.sound->index;
    source.sound_codec = facts.sound->codec;
  }
  return source;
}

std::vector<std::string> seek_copy_args(const SeekCopySource& source, const std::string& out) {
  const PictureSize size = seek_copy_size(source.shown.width, source.shown.height);
  char key_frames[64];
  std::snprintf(key_frames, sizeof key_frames, "expr:gte(t,n_forced*%g)", kSeekCopyKeySeconds);
  std::vector<std::string> args = {"-y", "-v", "error", "-nostdin",
                                   // The original's timestamps as they are, start included: the
                                   // copy's frame at a time is the original's frame at that time.
                                   "-copyts", "-i", source.path, "-map",
                                   "0:" + std::to_string(source.picture_index)};
  if (source.sound_index) {
    args.insert(args.end(), {"-map", "0:" + std::to_string(*source.sound_index)});
  }
  args.insert(args.end(),
              {"-map_metadata", "-1", "-map_chapters", "-1",
               // Bilinear: at half size as good as bicubic to the eye, at half its cost.
               "-vf",
               "scale=" + std::to_string(size.width) + ":" + std::to_string(size.height) +
                   ":flags=bilinear",
               "-c:v", "libx264", "-preset", "ultrafast", "-crf", "23", "-pix_fmt", "yuv420p",
               "-force_key_frames", key_frames,
               // Every picture at its own time, counted in the original's time base.
               "-fps_mode", "passthrough", "-enc_time_base:v", "-1"});
  if (source.sound_index) {
    if (source.sound_codec == "aac" || source.sound_codec == "mp3") {
      args.insert(args.end(), {"-c:a", "copy"});
    } else {
      args.insert(args.end(), {"-c:a", "aac", "-b:a", "160k"});
    }
  }
  args.insert(args.end(), {"-movflags", "+faststart", "-f", "mp4", out});
  return args;
}

std::vector<std::string> copies_to_evict(std::vector<StoredCopy> copies, std::uint64_t limit,
                                         const std::vector<std::string>& keep) {
  std::uint64_t total = 0;
  for (const auto& copy : copies) total += copy.bytes;
  std::sort(copies.begin(), copies.end(), [](const StoredCopy& a, const StoredCopy& b) {
    return a.last_used != b.last_used ? a.last_used < b.last_used : a.name < b.name;
  });
  std::vector<std::string> gone;
  for (const auto& copy : copies) {
    if (total <= limit) break;
    if (std::find(keep.begin(), keep.end(), copy.name) != keep.end()) continue;
    gone.push_back(copy.name);
    total -= copy.bytes;
  }
  return gone;
}

}  // namespace tivra::media
