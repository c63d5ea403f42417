#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/media/export_clip.hpp"
#include "core/media/picture_size.hpp"

// Drawings in the export: the clip's length with its holds, and the filter graph that freezes
// the picture at each drawing's time for its hold (the sound silent meanwhile) and lays the
// drawings over it. Every engine puts this graph on a clip's picture and sound before its own
// scaling and joining, so the drawings are part of each engine's plan.
namespace tivra::media {

// The drawings that take part: inside the clip (0 ≤ at < its length), each with a picture
// file, in time order.
std::vector<const ClipDrawing*> drawings_in(const ExportClip& clip);

bool has_drawings(const ExportClip& clip);
bool any_drawings(const std::vector<ExportClip>& clips);

// The clip's length in the export: its own length and the holds of its drawings.
double held_length(const ExportClip& clip);

// "drawing_0003_01.png": the picture of a clip's drawing in the work folder.
std::string drawing_file_name(std::size_t clip, std::size_t drawing);

// Writes every drawing's picture into `work` and notes its file; the failure text, or empty.
std::string write_drawing_files(std::vector<ExportClip>& clips, const std::filesystem::path& work);

// The graph lines (each ending ";\n") that take the clip's picture `video_in` (and sound
// `audio_in`, when it has any), starting at 0 and as long as the clip, and give them with the
// freezes and drawings as `video_out` (and `audio_out`). The drawings' pictures are the inputs
// numbered from `first_image` on, in the order of drawings_in, each scaled to `size` (used as
// they are when it is not known). `tag` keeps the labels of one clip apart from another's in
// a shared graph. A clip without drawings passes through.
std::string drawing_graph(const ExportClip& clip, const std::optional<PictureSize>& size,
                          const std::string& video_in, const std::optional<std::string>& audio_in,
                          std::size_t first_image, const std::string& tag,
                          const std::string& video_out, const std::string& audio_out);

// The input arguments of the clip's drawings' pictures, in the order of drawings_in.
std::vector<std::string> drawing_inputs(const ExportClip& clip);

}  // namespace tivra::media

namespace tivra::media {

struct Quality;

// The cut of one clip with its drawings, as one FFmpeg run reading the graph from a file.
struct HeldCut {
  std::string graph;
  std::vector<std::string> args;
};

// `sound`: whether the clip's source has sound (its first sound stream is used).
HeldCut held_cut(const ExportClip& clip, const std::optional<PictureSize>& size,
                 const Quality& quality, bool sound, const std::string& graph_path,
                 const std::string& piece_path);

}  // namespace tivra::media
