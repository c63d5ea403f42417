/*
 * Estimates how many bytes an export will put on the output's disk, and words the refusal when the
 * folder has less free. expected_video_bytes prorates each source from its probed facts,
 * most_video_bytes gives an upper bound from file sizes alone when nothing may grow, and
 * bytes_to_ask pads an engine's estimate before it is compared with the free space.
 */
#include "core/media/export_space.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/media/single_pass_plan.hpp"

namespace tivra::media {

double expected_video_bytes(const std::vector<ExportClip>& clips, const ExportSources& sources,
                            const Quality& quality) {
  const std::optional<int> height = quality_height(quality);
  double total = 0;
  for (const auto& clip : clips) {
    if (!takes_part(clip)) continue;
    const SourceFile* source = sources.find(clip.video_path);
    if (!source || !source->bytes) continue;
    const auto& facts = source->facts;
    const double bytes = static_cast<double>(*source->bytes);
    constexpr double kCameraBytesPerSecond = 20e6 / 8;
    // Without a known length: a 10 s clip from a 100 MB file counts min(100 MB, 2.5 MB/s × 10 s) =
    // 25 MB.
    double share = std::min(bytes, kCameraBytesPerSecond * clip_length(clip));
    if (facts && facts->duration && *facts->duration > 0) {
      // With a known length the file is prorated: a 600 MB, 120 s source runs at 5 MB/s, so an 8 s
      // clip counts 40 MB, and a clip longer than its source counts the whole file.
      share = bytes / *facts->duration * std::min(clip_length(clip), *facts->duration);
    }
    if (height && facts && facts->picture && facts->picture->shown_height() > 0) {
      const double grown = static_cast<double>(*height) / facts->picture->shown_height();
      // Only enlarging grows the share, by the square of the height ratio: 720 shown lines scaled
      // to 1080 is 1.5, so 2.25 times the bytes; shrinking keeps the source's share.
      if (grown > 1) share *= grown * grown;
    }
    total += share;
  }
  return total;
}

std::optional<double> most_video_bytes(const std::vector<ExportClip>& clips,
                                       const ExportSources& sources, const Quality& quality) {
  double total = 0;
  for (const auto& clip : clips) {
    if (!takes_part(clip)) continue;
    const SourceFile* source = sources.find(clip.video_path);
    if (source && source->bytes) total += static_cast<double>(*source->bytes);
  }
  // Nothing to read: nothing to enlarge either.
  if (quality_height(quality) && total > 0) return std::nullopt;
  return total;
}

std::uintmax_t bytes_to_ask(double bytes_on_disk) {
  constexpr double kHeaders = 256 * 1024;
  if (!(bytes_on_disk > 0)) return static_cast<std::uintmax_t>(kHeaders);
  // A tenth more plus 256 KiB: 100 MB on disk asks for 110,262,144 bytes. Zero, a negative value
  // or NaN asks for the headers alone.
  return static_cast<std::uintmax_t>(std::ceil(bytes_on_disk * 1.1 + kHeaders));
}

std::string size_text(std::uintmax_t bytes) {
  char buf[48];
  const double b = static_cast<double>(bytes);
  if (b < 1e6) {
    // Kilobytes are rounded up, so 1 byte shows as 1 kB, never 0 kB.
    std::snprintf(buf, sizeof buf, "%.0f kB", std::ceil(b / 1e3));
  } else if (b < 1e7) {
    std::snprintf(buf, sizeof buf, "%.1f MB", b / 1e6);
  } else if (b < 1e9) {
    std::snprintf(buf, sizeof buf, "%.0f MB", b / 1e6);
  } else {
    std::snprintf(buf, sizeof buf, "%.1f GB", b / 1e9);
  }
  return buf;
}

std::string not_enough_space_text(const std::string& folder, std::uintmax_t needed,
                                  std::uintmax_t free) {
  return "Not enough free space for the export in " + folder + ": it needs about " +
         size_text(needed) + ", and " + size_text(free) + " are free.";
}

}  // namespace tivra::media
