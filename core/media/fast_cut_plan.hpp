#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pure parts of the fast engine, which copies the source's whole groups of pictures
// untouched and re-encodes only the pictures between a cut and the nearest key frame: which
// pictures of a clip are copied and which encoded, whether the sources allow it, and the
// FFmpeg argument lists of its runs.
namespace tivra::media {

// One picture of a source: its presentation time in seconds, and whether it is a key frame
// (a group of pictures starts there). A source's pictures are in presentation order.
struct FramePoint {
  double time = 0;
  bool key = false;
};

// A run of a clip's pictures, `count` of them from `first` (an index into the source's
// pictures), copied as they are or re-encoded.
struct CutSegment {
  enum class Kind { copy, encode };
  Kind kind = Kind::encode;
  std::size_t first = 0;
  std::size_t count = 0;

  bool operator==(const CutSegment&) const = default;
};

// The pictures a clip shows at `fps` pictures a second: from the one on screen at `start` (the
// last picture at or before it, within a millisecond), as many as the clip's length holds
// (so the clip keeps its length, and its sound its place), at least one when the source has
// any. [first, last) indices; empty when there are no pictures.
struct FrameRange {
  std::size_t first = 0;
  std::size_t last = 0;
};
FrameRange clip_frames(const std::vector<FramePoint>& frames, double fps, double start, double end);

// The clip's pictures in order as copied and encoded runs: whole groups of pictures (from a
// key frame up to the next key frame) are copied; the pictures before the clip's first key
// frame, and after its last one when that group does not end with the clip, are encoded. A
// group is copied at the clip's end only when the picture after the clip is known to be a key
// frame (the pictures read may end before the source does).
std::vector<CutSegment> plan_clip_segments(const std::vector<FramePoint>& frames, double fps,
                                           double start, double end);

// What the fast engine needs to know of a source's picture stream.
struct StreamShape {
  std::string codec;    // "h264"
  std::string profile;  // as ffprobe names it: "High", "Main", "Constrained Baseline"
  int level = 0;
  int width = 0;
  int height = 0;
  std::string pix_fmt;
  std::string time_base;   // "1/15360"
  std::string frame_rate;  // the base rate, "30/1"
  std::string avg_frame_rate;
  // How many pictures the decoding runs ahead of the showing (B-frames): the first key
  // frame's presentation time less its decoding time, in pictures.
  int reorder_delay = 0;

  bool operator==(const StreamShape&) const = default;
};

// The picture rate of a shape as a number; none when it is not a plain positive fraction.
std::optional<double> frames_per_second(std::string_view rate);

// Why the fast engine cannot make an export of these sources (one shape per source), or none.
// It needs H.264 of a profile the encoder makes, the same shape in every source, a constant
// picture rate, and B-frames it can match.
std::optional<std::string> fast_cut_refusal(const std::vector<StreamShape>& shapes);

// The encoder's name for an H.264 profile ffprobe names ("High" gives "high"); none when the
// encoder does not make it.
std::optional<std::string> x264_profile(std::string_view profile);

// ffprobe's arguments for the shape of the first picture stream and its packets, read only
// over the given [start, end] spans (seconds), as JSON.
std::vector<std::string> fast_cut_probe_args(const std::string& path,
                                             const std::vector<std::pair<double, double>>& spans);

// The shape and the pictures (sorted by time, each once) from ffprobe's answer; none when the
// answer names no picture stream.
struct ProbedStream {
  StreamShape shape;
  std::vector<FramePoint> frames;
  // A picture decoded after a key frame is shown before it (an open group of pictures): such
  // a group cannot be copied on its own.
  bool open_groups = false;
};
std::optional<ProbedStream> parse_fast_cut_probe(std::string_view json);

// Copies `count` pictures from the key frame at `key_time` into an MPEG-TS piece.
std::vector<std::string> copy_segment_args(const std::string& source, double key_time,
                                           std::size_t count, double fps, const std::string& piece);

// Encodes `count` pictures from the one at `from` into an MPEG-TS piece that matches the
// source's stream: its profile, picture format and B-frame delay.
std::vector<std::string> encode_segment_args(const std::string& source, double from,
                                             std::size_t count, double fps,
                                             const StreamShape& shape, const std::string& piece);

// One clip's sound: its source and the span the clip's pictures cover.
struct SoundSpan {
  std::string source;
  double start = 0;
  double end = 0;
};

// The sound of every clip, cut and joined in one run into an AAC file of `sample_rate`: the
// filter graph (written to `graph_path`) and the arguments.
struct SoundRun {
  std::string graph;
  std::vector<std::string> args;
};
SoundRun fast_cut_sound_run(const std::vector<SoundSpan>& spans, int sample_rate,
                            const std::string& channel_layout, const std::string& graph_path,
                            const std::string& sound_file);

// The concat reader's list of the pieces, each with its length in seconds, so every piece
// starts exactly where the one before it ends.
std::string timed_join_list_text(
    const std::vector<std::pair<std::filesystem::path, double>>& pieces);

// Joins the pieces' pictures (copied as they are) and the sound into the video.
std::vector<std::string> fast_cut_join_args(const std::string& list_path,
                                            const std::optional<std::string>& sound_file,
                                            const std::string& output_path);

}  // namespace tivra::media
