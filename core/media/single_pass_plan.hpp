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

struct SinglePassRun {
  // The filter graph, handed to FFmpeg as a script file (no argument length limit).
  std::string graph;
  std::vector<std::string> args;
};

// `clips` is not empty and holds only clips that take part. `burn_in` is the subtitle filter
// when the notes are burned in. The graph is read from `graph_path`.
SinglePassRun single_pass_run(const std::vector<SourceClip>& clips, const Quality& quality,
                              const std::optional<std::string>& burn_in,
                              const std::string& graph_path, const std::string& output_path);

}  // namespace tivra::media
