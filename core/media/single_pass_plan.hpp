#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/media/export_clip.hpp"
#include "core/media/export_plan.hpp"
#include "core/media/source_facts.hpp"

// The single-pass export as one FFmpeg run: every clip read from its source with an accurate
// seek, brought to one picture size, rate and sound format, joined by the concat filter,
// the notes burned in on request, and encoded once.
namespace tivra::media {

// A clip that takes part in the export, with what its source holds.
struct SourceClip {
  ExportClip clip;
  SourceFacts facts;
};

// The picture size of the output: the first clip's picture, at the quality's height when the
// quality scales (the width following its aspect, even, as FFmpeg's "-2" gives it), else as
// it is (cut to even numbers, as the encoder needs).
struct Canvas {
  int width = 0;
  int height = 0;
};
Canvas output_canvas(const SourceFacts& first, const Quality& quality);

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
