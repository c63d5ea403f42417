#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/media/export_clip.hpp"
#include "core/media/export_plan.hpp"
#include "core/media/video_facts.hpp"

// The single-pass export as one FFmpeg run: every clip read from its source with an accurate
// seek, brought to one picture size, rate and sound format, joined by the concat filter,
// the notes burned in on request, and encoded once.
namespace tivra::media {

// A clip that takes part in the export, with its source's picture and sound.
struct SourceClip {
  ExportClip clip;
  PictureFacts picture;
  std::optional<SoundFacts> sound;
};

// The picture size of the output: the first clip's picture as shown, at the quality's height
// when the quality scales (the width following its aspect, even, as FFmpeg's "-2" gives it),
// else as it is (cut to even numbers, as the encoder needs).
struct Canvas {
  int width = 0;
  int height = 0;
};
Canvas output_canvas(const PictureFacts& first, const Quality& quality);

// The picture rate of the output when `first` opens it: the stream's base rate when it is a
// plausible one, else its average rate, else 25.
std::string output_rate(const PictureFacts& first);

// A channel layout FFmpeg's filters take for the sound: its own name, else by its channels.
std::string layout_name(const SoundFacts& sound);

// The height a quality's scale filter asks for, or none.
std::optional<int> quality_height(const Quality& quality);

// The sound of the output: rate and channel layout.
struct SoundFormat {
  int sample_rate = 0;
  std::string layout;
};

// What every clip of the export is brought to: the canvas and picture rate of the first clip,
// and the sound of the first clip that has any (none when no clip has sound).
struct RunFormat {
  Canvas canvas;
  std::string rate;
  std::optional<SoundFormat> sound;
};
RunFormat run_format(const std::vector<SourceClip>& clips, const Quality& quality);

// How many clips one FFmpeg run reads at most. Every clip is an input FFmpeg opens (and keeps
// a decoder for) at the start, so the count is held to what full-HD sources allow in a few
// hundred megabytes, and fewer for larger pictures.
std::size_t clips_per_run(const std::vector<SourceClip>& clips);

// `clips` clips shared out over as few runs of at most `per_run` as possible, evenly.
std::vector<std::size_t> run_sizes(std::size_t clips, std::size_t per_run);

struct SinglePassRun {
  // The filter graph, handed to FFmpeg as a script file (no argument length limit).
  std::string graph;
  std::vector<std::string> args;
};

// One run over `clips` (not empty, all taking part), brought to `format`. `burn_in` is the
// subtitle filter when the notes are burned in; `offset` is where the first of these clips
// starts in the export. A `part` is one of several runs of a larger export: its sound is
// left uncompressed for the join. The graph is read from `graph_path`.
SinglePassRun encode_run(const std::vector<SourceClip>& clips, const RunFormat& format,
                         const std::optional<std::string>& burn_in, double offset, bool part,
                         const std::string& graph_path, const std::string& output_path);

// The whole export in one run.
SinglePassRun single_pass_run(const std::vector<SourceClip>& clips, const Quality& quality,
                              const std::optional<std::string>& burn_in,
                              const std::string& graph_path, const std::string& output_path);

// Joins the parts listed in `list_path` (the concat reader's list) as they are, the picture
// copied, the sound encoded once.
std::vector<std::string> join_parts_args(const std::string& list_path, bool sound,
                                         const std::string& output_path);

}  // namespace tivra::media
