#include "core/media/single_pass_plan.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/media/drawing_plan.hpp"
#include "core/support/number_text.hpp"

namespace tivra::media {

std::optional<int> quality_height(const Quality& quality) {
  if (!quality.scale_filter) return std::nullopt;
  const std::string& filter = *quality.scale_filter;
  const auto colon = filter.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  const int height = std::atoi(filter.c_str() + colon + 1);
  return height > 0 ? std::optional<int>(height) : std::nullopt;
}

Canvas output_canvas(const PictureFacts& first, const Quality& quality) {
  const int w = first.shown_width();
  const int h = first.shown_height();
  if (const auto height = quality_height(quality)) {
    // FFmpeg's "-2": the width for that height, rounded to the nearest even number.
    const long long half = (static_cast<long long>(*height) * w + h) / (2LL * h);
    return {static_cast<int>(half) * 2, *height};
  }
  return {w / 2 * 2, h / 2 * 2};
}

namespace {

// "30000/1001" when it is a plausible picture rate, else none.
std::optional<std::string> usable_rate(const std::string& text) {
  long long num = 0;
  long long den = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%lld/%lld%c", &num, &den, &tail) != 2) return std::nullopt;
  if (num <= 0 || den <= 0) return std::nullopt;
  const double rate = static_cast<double>(num) / static_cast<double>(den);
  if (rate < 1 || rate > 240) return std::nullopt;
  return std::to_string(num) + "/" + std::to_string(den);
}

}  // namespace

std::string output_rate(const PictureFacts& first) {
  if (auto rate = usable_rate(first.frame_rate)) return *rate;
  if (auto rate = usable_rate(first.avg_frame_rate)) return *rate;
  return "25/1";
}

std::string layout_name(const SoundFacts& sound) {
  if (!sound.channel_layout.empty() && sound.channel_layout != "unknown") {
    return sound.channel_layout;
  }
  return sound.channels == 1 ? "mono" : "stereo";
}

namespace {

// The sound of the first clip that has any; every other clip is brought to it.
std::optional<SoundFormat> output_sound(const std::vector<SourceClip>& clips) {
  for (const auto& c : clips) {
    if (c.sound) return SoundFormat{c.sound->sample_rate, layout_name(*c.sound)};
  }
  return std::nullopt;
}

constexpr long long kFullHdPixels = 1920LL * 1080;
constexpr std::size_t kMaxInputsPerRun = 24;

}  // namespace

RunFormat run_format(const std::vector<SourceClip>& clips, const Quality& quality) {
  return {output_canvas(clips.front().picture, quality), output_rate(clips.front().picture),
          output_sound(clips)};
}

std::size_t clips_per_run(const std::vector<SourceClip>& clips) {
  long long largest = 1;
  for (const auto& c : clips) {
    largest = std::max(largest, static_cast<long long>(c.picture.width) * c.picture.height);
  }
  const long long fit = static_cast<long long>(kMaxInputsPerRun) * kFullHdPixels / largest;
  return static_cast<std::size_t>(std::clamp<long long>(fit, 2, kMaxInputsPerRun));
}

std::vector<std::size_t> run_sizes(std::size_t clips, std::size_t per_run) {
  if (clips == 0 || per_run == 0) return {};
  const std::size_t runs = (clips + per_run - 1) / per_run;
  std::vector<std::size_t> sizes(runs, clips / runs);
  for (std::size_t i = 0; i < clips % runs; ++i) ++sizes[i];
  return sizes;
}

SinglePassRun encode_run(const std::vector<SourceClip>& clips, const RunFormat& format,
                         const std::optional<std::string>& burn_in, double offset, bool part,
                         const std::string& graph_path, const std::string& output_path) {
  SinglePassRun run;
  const auto& sound = format.sound;
  const std::string w = std::to_string(format.canvas.width);
  const std::string h = std::to_string(format.canvas.height);

  run.args = {"-y"};
  std::string pads;
  // The drawings' pictures are read after every clip, numbered on from the clips.
  std::vector<std::string> images;
  std::size_t image_input = clips.size();
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const SourceClip& c = clips[i];
    const std::string n = std::to_string(i);
    const double length = held_length(c.clip);
    run.args.insert(run.args.end(),
                    {"-ss", shortest_decimal(c.clip.start), "-t",
                     shortest_decimal(clip_length(c.clip)), "-i", c.clip.video_path});
    std::string picture = "[" + n + ":" + std::to_string(c.picture.index) + "]";
    std::optional<std::string> sound_in;
    if (sound && c.sound) sound_in = "[" + n + ":" + std::to_string(c.sound->index) + "]";
    if (has_drawings(c.clip)) {
      // The freezes and drawings on the clip's own picture, before it is fitted to the canvas.
      const std::string held_picture = "[d" + n + "v]";
      const std::string held_sound = "[d" + n + "a]";
      const PictureSize size{c.picture.shown_width(), c.picture.shown_height()};
      run.graph += drawing_graph(c.clip, size, picture, sound_in, image_input, "d" + n + "_",
                                 held_picture, held_sound);
      const auto inputs = drawing_inputs(c.clip);
      images.insert(images.end(), inputs.begin(), inputs.end());
      image_input += inputs.size() / 2;
      picture = held_picture;
      if (sound_in) sound_in = held_sound;
    }
    // Fit inside the canvas keeping the picture's shape, centred on black; then on the
    // output's frame grid from the clip's start (a cut between two frames shows the next one
    // from 0), as many frames as the clip is long, so no clip adds a frame to the export.
    run.graph += picture + "scale=" + w + ":" + h +
                 ":force_original_aspect_ratio=decrease:force_divisible_by=2,pad=" + w + ":" + h +
                 ":(ow-iw)/2:(oh-ih)/2,setsar=1,fps=" + format.rate +
                 ":start_time=0,trim=duration=" + shortest_decimal(length) + "[v" + n + "];\n";
    pads += "[v" + n + "]";
    if (sound) {
      const std::string rate = std::to_string(sound->sample_rate);
      if (sound_in) {
        run.graph +=
            *sound_in + "aformat=sample_rates=" + rate + ":channel_layouts=" + sound->layout;
      } else {
        // Silence for as long as the clip, so the sound stays with its picture.
        run.graph +=
            "anullsrc=r=" + rate + ":cl=" + sound->layout + ":d=" + shortest_decimal(length);
      }
      run.graph += "[a" + n + "];\n";
      pads += "[a" + n + "]";
    }
  }
  run.args.insert(run.args.end(), images.begin(), images.end());
  const std::string joined = burn_in ? "[joined]" : "[v]";
  run.graph += pads + "concat=n=" + std::to_string(clips.size()) + ":v=1:a=" + (sound ? "1" : "0") +
               joined + (sound ? "[a]" : "");
  if (burn_in) {
    // The notes are timed on the whole export; a part starting later is shifted to its place
    // while they are drawn.
    const std::string at = shortest_decimal(offset);
    run.graph += ";\n[joined]" +
                 (offset > 0 ? "setpts=PTS+" + at + "/TB," + *burn_in + ",setpts=PTS-" + at + "/TB"
                             : *burn_in) +
                 "[v]";
  }
  run.graph += "\n";

  run.args.insert(run.args.end(), {"-filter_complex_script", graph_path, "-map", "[v]"});
  if (sound) run.args.insert(run.args.end(), {"-map", "[a]"});
  auto encoding = encoding_options();
  // A part's sound stays uncompressed, so the parts join without a seam and the sound is
  // encoded once, when they are joined.
  if (part)
    std::replace(encoding.begin(), encoding.end(), std::string("aac"), std::string("pcm_s16le"));
  run.args.insert(run.args.end(), encoding.begin(), encoding.end());
  run.args.push_back(output_path);
  return run;
}

SinglePassRun single_pass_run(const std::vector<SourceClip>& clips, const Quality& quality,
                              const std::optional<std::string>& burn_in,
                              const std::string& graph_path, const std::string& output_path) {
  return encode_run(clips, run_format(clips, quality), burn_in, 0, false, graph_path, output_path);
}

std::vector<std::string> join_parts_args(const std::string& list_path, bool sound,
                                         const std::string& output_path) {
  std::vector<std::string> args = {"-y", "-f",      "concat", "-safe", "0",
                                   "-i", list_path, "-map",   "0:v"};
  if (sound) {
    // Each part's sound is laid at its own time, so a part whose sound ends a little before or
    // after its picture does not move the sound of the parts after it.
    args.insert(args.end(), {"-map", "0:a", "-af",
                             "aresample=async=1:min_hard_comp=0.001:first_pts=0", "-c:a", "aac"});
  }
  args.insert(args.end(), {"-c:v", "copy", output_path});
  return args;
}

}  // namespace tivra::media
