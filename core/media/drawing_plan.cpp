/*
 * Builds the FFmpeg filter graph and arguments that freeze a clip's picture at each drawing's time
 * and lay the drawing's picture over it. Every function works from the list drawings_in gives, so
 * that list's order fixes the image input numbers, the labels and the times alike.
 * write_drawing_files must run first, since drawing_inputs reads the file path it records on each
 * drawing. drawing_graph splits the clip into stretches at the freezes, pads each stretch, joins
 * them and stacks the overlays; held_cut wraps that graph into a single cut run.
 */
#include "core/media/drawing_plan.hpp"

#include <algorithm>
#include <cstdio>

#include "core/media/export_plan.hpp"
#include "core/media/work_folder.hpp"
#include "core/support/number_text.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

std::vector<const ClipDrawing*> drawings_in(const ExportClip& clip) {
  std::vector<const ClipDrawing*> list;
  const double length = clip_length(clip);
  for (const auto& d : clip.drawings) {
    // Drawings before the clip's start, at or past its end, or with a negative hold are left out.
    if (d.at >= 0 && d.at < length && d.hold >= 0) list.push_back(&d);
  }
  // The stable sort keeps drawings that share a time in their given order, which decides the order
  // of their overlays.
  std::stable_sort(list.begin(), list.end(),
                   [](const ClipDrawing* a, const ClipDrawing* b) { return a->at < b->at; });
  return list;
}

bool has_drawings(const ExportClip& clip) {
  return takes_part(clip) && !drawings_in(clip).empty();
}

bool any_drawings(const std::vector<ExportClip>& clips) {
  return std::any_of(clips.begin(), clips.end(), has_drawings);
}

double held_length(const ExportClip& clip) {
  double length = clip_length(clip);
  // A clip of zero or negative length gets no holds added, so it keeps its own length.
  if (length <= 0) return length;
  for (const ClipDrawing* d : drawings_in(clip)) length += d->hold;
  return length;
}

std::string drawing_file_name(std::size_t clip, std::size_t drawing) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "drawing_%04zu_%02zu.png", clip, drawing);
  return buf;
}

std::string write_drawing_files(std::vector<ExportClip>& clips, const fs::path& work) {
  // Every drawing is written, including those drawings_in leaves out, named by its index in
  // clip.drawings; the first failed write stops the loop.
  for (std::size_t c = 0; c < clips.size(); ++c) {
    auto& drawings = clips[c].drawings;
    for (std::size_t d = 0; d < drawings.size(); ++d) {
      const fs::path file = work / drawing_file_name(c, d);
      if (auto error = write_text_file(file, drawings[d].png); !error.empty()) return error;
      drawings[d].file = file;
    }
  }
  return "";
}

std::vector<std::string> drawing_inputs(const ExportClip& clip) {
  std::vector<std::string> args;
  for (const ClipDrawing* d : drawings_in(clip)) {
    args.insert(args.end(), {"-i", d->file.string()});
  }
  return args;
}

std::string drawing_graph(const ExportClip& clip, const std::optional<PictureSize>& size,
                          const std::string& video_in, const std::optional<std::string>& audio_in,
                          std::size_t first_image, const std::string& tag,
                          const std::string& video_out, const std::string& audio_out) {
  const auto drawings = drawings_in(clip);
  const std::string p = "[" + tag;
  std::string g;
  if (drawings.empty()) {
    g += video_in + "null" + video_out + ";\n";
    if (audio_in) g += *audio_in + "anull" + audio_out + ";\n";
    return g;
  }

  // The stretches between the freezes: the first from the clip's start (left out when a
  // freeze opens the clip), each later one opening with its freeze.
  struct Stretch {
    double from;
    double hold;  // the freeze that opens it
  };
  std::vector<Stretch> stretches;
  for (const ClipDrawing* d : drawings) {
    // A freeze of 0 s makes no stretch; a first freeze after 0 is preceded by a plain stretch from
    // 0, and freezes at the same time merge into one hold. Freezes at 2 s (1 s) and 2 s (0.5 s)
    // plus a drawing at 5 s with hold 0 give the stretches {0, 0} and {2, 1.5}.
    if (d->hold <= 0) continue;
    if (stretches.empty() && d->at > 0) stretches.push_back({0, 0});
    if (!stretches.empty() && stretches.back().from == d->at) {
      stretches.back().hold += d->hold;
    } else {
      stretches.push_back({d->at, d->hold});
    }
  }
  if (stretches.empty()) stretches.push_back({0, 0});
  const std::size_t n = stretches.size();
  const std::string count = std::to_string(n);
  // Each stretch ends where the next one starts, and the last runs to the clip's end; in the
  // example this gives start=0:end=2 and start=2.
  auto bound = [&](std::size_t i, const char* start, const char* end) {
    std::string text = std::string(start) + "=" + shortest_decimal(stretches[i].from);
    if (i + 1 < n) text += std::string(":") + end + "=" + shortest_decimal(stretches[i + 1].from);
    return text;
  };

  std::string frozen = p + "frozen]";
  // A single stretch with no hold needs no split: the picture passes straight on to the overlays.
  if (n == 1 && stretches[0].hold == 0) {
    g += video_in + "null" + frozen + ";\n";
  } else {
    g += video_in + "split=" + count;
    for (std::size_t i = 0; i < n; ++i) g += p + "s" + std::to_string(i) + "]";
    g += ";\n";
    std::string joined;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string k = std::to_string(i);
      g += p + "s" + k + "]trim=" + bound(i, "start", "end") + ",setpts=PTS-STARTPTS";
      if (stretches[i].hold > 0) {
        // tpad repeats the stretch's first frame for the length of the hold, which freezes the
        // picture at the drawing's time.
        g += ",tpad=start_mode=clone:start_duration=" + shortest_decimal(stretches[i].hold);
      }
      g += p + "g" + k + "];\n";
      joined += p + "g" + k + "]";
    }
    g += joined + "concat=n=" + count + ":v=1:a=0" + frozen + ";\n";
  }

  // Each drawing over the picture, scaled to it (a filter that scales to another input's size
  // loses a single picture's only frame now and then, so the size is given): while its freeze
  // lasts, or from its time to the clip's end for a hold of 0. Times are on the clip's held time
  // line.
  std::string below = frozen;
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    const ClipDrawing& d = *drawings[i];
    // A drawing's place on the held time line is its own time plus every hold before it; in the
    // example the drawing at 5 s shows from 6.5 s, and both drawings at 2 s show between 2 and
    // 3.5.
    double shown = d.at;
    for (const ClipDrawing* earlier : drawings) {
      if (earlier->at < d.at) shown += earlier->hold;
    }
    // A drawing sharing its time with earlier ones shows during their freezes too.
    double hold = 0;
    for (const ClipDrawing* same : drawings) {
      if (same->at == d.at) hold += same->hold;
    }
    const std::string k = std::to_string(i);
    const std::string image = "[" + std::to_string(first_image + i) + ":v]";
    const std::string above = i + 1 == drawings.size() ? video_out : p + "o" + k + "]";
    // The commas inside the expression are escaped so that the graph parser does not take them as
    // filter separators.
    const std::string when = d.hold > 0 ? "between(t\\," + shortest_decimal(shown) + "\\," +
                                              shortest_decimal(shown + hold) + ")"
                                        : "gte(t\\," + shortest_decimal(shown) + ")";
    g += image +
         (size ? "scale=" + std::to_string(size->width) + ":" + std::to_string(size->height) + ","
               : std::string()) +
         "format=rgba" + p + "i" + k + "];\n";
    g += below + p + "i" + k + "]overlay=format=auto:enable='" + when + "'" + above + ";\n";
    below = above;
  }

  if (audio_in) {
    if (n == 1 && stretches[0].hold == 0) {
      g += *audio_in + "anull" + audio_out + ";\n";
    } else {
      g += *audio_in + "asplit=" + count;
      for (std::size_t i = 0; i < n; ++i) g += p + "as" + std::to_string(i) + "]";
      g += ";\n";
      std::string joined;
      for (std::size_t i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        g += p + "as" + k + "]atrim=" + bound(i, "start", "end") + ",asetpts=PTS-STARTPTS";
        // adelay takes milliseconds, so a 1.5 s hold becomes 1500; all=1 delays every channel.
        if (stretches[i].hold > 0) {
          // Silence while the picture holds.
          g += ",adelay=delays=" + shortest_decimal(stretches[i].hold * 1000) + ":all=1";
        }
        g += p + "ag" + k + "];\n";
        joined += p + "ag" + k + "]";
      }
      g += joined + "concat=n=" + count + ":v=0:a=1" + audio_out + ";\n";
    }
  }
  return g;
}

}  // namespace tivra::media

namespace tivra::media {

HeldCut held_cut(const ExportClip& clip, const std::optional<PictureSize>& size,
                 const Quality& quality, bool sound, const std::string& graph_path,
                 const std::string& piece_path) {
  HeldCut cut;
  // With a scale filter, the drawing graph ends at [held] and one more line scales it to [v];
  // otherwise the graph ends at [v] directly.
  const std::string held = quality.scale_filter ? "[held]" : "[v]";
  cut.graph = drawing_graph(clip, size, "[0:v:0]",
                            sound ? std::optional<std::string>("[0:a:0]") : std::nullopt, 1, "d",
                            held, "[a]");
  // Drawing graphs always end with ";\n", so the scale line goes last without a separator;
  // otherwise the ';' two characters from the end is erased.
  if (quality.scale_filter) {
    cut.graph += "[held]" + *quality.scale_filter + "[v]\n";
  } else {
    // The graph's last line ends without a separator.
    cut.graph.erase(cut.graph.size() - 2, 1);
  }
  // Placing -ss and -t before -i cuts the input itself, so the graph sees a clip starting at 0, as
  // drawing_graph expects. The drawing pictures follow as inputs 1 onward, matching first_image.
  cut.args = {
      "-y", "-ss",          shortest_decimal(clip.start), "-t", shortest_decimal(clip_length(clip)),
      "-i", clip.video_path};
  const auto images = drawing_inputs(clip);
  cut.args.insert(cut.args.end(), images.begin(), images.end());
  cut.args.insert(cut.args.end(), {"-filter_complex_script", graph_path, "-map", "[v]"});
  if (sound) cut.args.insert(cut.args.end(), {"-map", "[a]"});
  const auto encoding = encoding_options();
  cut.args.insert(cut.args.end(), encoding.begin(), encoding.end());
  cut.args.push_back(piece_path);
  return cut;
}

}  // namespace tivra::media
