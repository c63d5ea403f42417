#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/export_clip.hpp"

// The pure parts of the highlight export: the quality table, FFmpeg argument lists, file
// names, the join list and the completion reports.
namespace tivra::media {

struct Quality {
  std::string label;                        // as shown in the completion report
  std::optional<std::string> scale_filter;  // none keeps the source size
};

// "1080p" and "720p" (exactly, letter case included) scale; anything else keeps the source.
Quality quality_for(std::string_view export_quality);

// A clip takes part in the export when end - start is greater than zero.
double clip_length(const ExportClip& clip);
bool takes_part(const ExportClip& clip);

// "clip_0000.mp4" for position 0; the position is padded to at least four digits.
std::string piece_file_name(std::size_t position);

// The encoder settings shared by every encoding run, in order.
std::vector<std::string> encoding_options();

std::vector<std::string> cut_args(const ExportClip& clip, const Quality& quality,
                                  const std::string& piece_path);

// The concat reader's list: "file '<path>'" per piece, with a quote written as '\''.
std::string join_list_text(const std::vector<std::filesystem::path>& pieces);

// Keeps every frame's time as it comes in, at a fine clock. The concat reader starts the
// pieces' video a little after their audio (the AAC priming); forcing the output onto the
// frame grid would move the whole picture about 12 ms against the sound at 30 fps. Used by
// the runs that re-encode joined material (join and burn-in).
std::vector<std::string> kept_timing_options();

std::vector<std::string> join_args(const std::string& list_path, const std::string& joined_path);

std::vector<std::string> burn_in_args(const std::string& joined_path, const std::string& filter,
                                      const std::string& output_path);

std::string report_without_notes(std::string_view output_path, std::string_view quality_label);
std::string report_with_notes(std::string_view output_path, std::string_view quality_label,
                              std::string_view subtitle_path, bool embedded);
// The line added to a report with notes that names the subtitles kept beside the video.
std::string kept_subtitles_line(std::string_view kept_path);

}  // namespace tivra::media
