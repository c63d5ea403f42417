/*
 * Builds the argument lists and texts of a cut-and-join export: each clip is cut into a piece
 * file, the pieces are named in a concat list and joined, and the joined video may be encoded once
 * more with a filter to burn the notes in. Every encoding run shares the same encoder options, and
 * the join and burn-in runs add the kept timing options. quality_for maps the page's label to an
 * optional scale filter, and the report texts name what was made.
 */
#include "core/media/export_plan.hpp"

#include <cstdio>

#include "core/media/text.hpp"
#include "core/support/number_text.hpp"

namespace tivra::media {

Quality quality_for(std::string_view export_quality) {
  // The height is fixed and -2 picks a width that keeps the aspect ratio and is even, as libx264
  // with yuv420p needs even sizes.
  if (export_quality == "1080p") return {"1080p", "scale=-2:1080"};
  if (export_quality == "720p") return {"720p", "scale=-2:720"};
  return {"Same as Source", std::nullopt};
}

double clip_length(const ExportClip& clip) {
  // Zero or negative when the end is not after the start; takes_part drops such clips.
  return clip.end - clip.start;
}

bool takes_part(const ExportClip& clip) {
  return clip_length(clip) > 0;
}

std::string piece_file_name(std::size_t position) {
  char buf[40];
  // %04zu pads to four digits but never cuts: position 7 gives clip_0007.mp4 and position 12345
  // gives clip_12345.mp4.
  std::snprintf(buf, sizeof buf, "clip_%04zu.mp4", position);
  return buf;
}

std::vector<std::string> encoding_options() {
  return {"-c:v", "libx264", "-c:a", "aac", "-preset", "veryfast", "-pix_fmt", "yuv420p"};
}

namespace {
void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}
}  // namespace

std::vector<std::string> cut_args(const ExportClip& clip, const Quality& quality,
                                  const std::string& piece_path) {
  // -ss before -i seeks the input before decoding, then -t limits the piece to the clip's length:
  // a clip from 12.5 to 20 gives -ss 12.5 and -t 7.5.
  std::vector<std::string> args = {"-y",
                                   "-ss",
                                   shortest_decimal(clip.start),
                                   "-i",
                                   clip.video_path,
                                   "-t",
                                   shortest_decimal(clip_length(clip))};
  // The filter and encoder options come before the piece's path, as FFmpeg applies output options
  // to the file named after them.
  if (quality.scale_filter) append(args, {"-vf", *quality.scale_filter});
  append(args, encoding_options());
  args.push_back(piece_path);
  return args;
}

std::string join_list_text(const std::vector<std::filesystem::path>& pieces) {
  std::string out;
  for (const auto& piece : pieces) {
    out += "file '";
    for (char c : path_text(piece)) {
      // A quote cannot be escaped inside single quotes, so it closes the quote, adds an escaped
      // quote and reopens: it's becomes it'\''s.
      if (c == '\'') {
        out += "'\\''";
      } else {
        out.push_back(c);
      }
    }
    out += "'\n";
  }
  return out;
}

std::vector<std::string> kept_timing_options() {
  return {"-fps_mode", "passthrough", "-enc_time_base:v", "1:90000"};
}

std::vector<std::string> join_args(const std::string& list_path, const std::string& joined_path) {
  // -safe 0 lets the list name absolute paths, which the concat reader refuses otherwise.
  std::vector<std::string> args = {"-y", "-f", "concat", "-safe", "0", "-i", list_path};
  append(args, encoding_options());
  append(args, kept_timing_options());
  args.push_back(joined_path);
  return args;
}

std::vector<std::string> burn_in_args(const std::string& joined_path, const std::string& filter,
                                      const std::string& output_path) {
  std::vector<std::string> args = {"-y", "-i", joined_path, "-vf", filter};
  append(args, encoding_options());
  append(args, kept_timing_options());
  args.push_back(output_path);
  return args;
}

std::string report_without_notes(std::string_view output_path, std::string_view quality_label) {
  return "✅ Export completed successfully: " + std::string(output_path) +
         "\n🎞️ Quality: " + std::string(quality_label);
}

std::string report_with_notes(std::string_view output_path, std::string_view quality_label,
                              std::string_view subtitle_path, bool embedded) {
  return "✅ Export completed successfully!\n🎬 Video: " + std::string(output_path) +
         "\n🎞️ Quality: " + std::string(quality_label) +
         "\n📝 SRT Subtitles: " + std::string(subtitle_path) +
         (embedded ? "\n💡 Subtitles are embedded in the video (bottom center)."
                   : "\n💡 Subtitles file saved separately.");
}

std::string kept_subtitles_line(std::string_view kept_path) {
  return "\n💾 SRT beside the video: " + std::string(kept_path);
}

}  // namespace tivra::media
