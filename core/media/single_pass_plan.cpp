#include "core/media/single_pass_plan.hpp"

#include <cstdlib>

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

Canvas output_canvas(const SourceFacts& first, const Quality& quality) {
  if (const auto height = quality_height(quality)) {
    // FFmpeg's "-2": the width for that height, rounded to the nearest even number.
    const long long ih = first.height;
    const long long half = (static_cast<long long>(*height) * first.width + ih) / (2 * ih);
    return {static_cast<int>(half) * 2, *height};
  }
  return {first.width / 2 * 2, first.height / 2 * 2};
}

namespace {

struct SoundFormat {
  int sample_rate = 0;
  std::string layout;
};

// The sound of the first clip that has any; every other clip is brought to it.
std::optional<SoundFormat> output_sound(const std::vector<SourceClip>& clips) {
  for (const auto& c : clips) {
    if (c.facts.audio)
      return SoundFormat{c.facts.audio->sample_rate, c.facts.audio->channel_layout};
  }
  return std::nullopt;
}

}  // namespace

SinglePassRun single_pass_run(const std::vector<SourceClip>& clips, const Quality& quality,
                              const std::optional<std::string>& burn_in,
                              const std::string& graph_path, const std::string& output_path) {
  SinglePassRun run;
  const Canvas canvas = output_canvas(clips.front().facts, quality);
  const std::string rate = clips.front().facts.frame_rate;
  const auto sound = output_sound(clips);
  const std::string w = std::to_string(canvas.width);
  const std::string h = std::to_string(canvas.height);

  run.args = {"-y"};
  std::string pads;
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const SourceClip& c = clips[i];
    const std::string n = std::to_string(i);
    run.args.insert(run.args.end(),
                    {"-ss", shortest_decimal(c.clip.start), "-t",
                     shortest_decimal(clip_length(c.clip)), "-i", c.clip.video_path});
    // Fit inside the canvas keeping the picture's shape, centred on black.
    run.graph += "[" + n + ":" + std::to_string(c.facts.video_stream) + "]scale=" + w + ":" + h +
                 ":force_original_aspect_ratio=decrease:force_divisible_by=2,pad=" + w + ":" + h +
                 ":(ow-iw)/2:(oh-ih)/2,setsar=1,fps=" + rate + "[v" + n + "];\n";
    pads += "[v" + n + "]";
    if (sound) {
      const std::string format = "sample_rates=" + std::to_string(sound->sample_rate) +
                                 ":channel_layouts=" + sound->layout;
      if (c.facts.audio) {
        run.graph += "[" + n + ":" + std::to_string(c.facts.audio->stream) + "]aformat=" + format;
      } else {
        // Silence for as long as the clip, so the sound stays with its picture.
        run.graph += "anullsrc=r=" + std::to_string(sound->sample_rate) + ":cl=" + sound->layout +
                     ":d=" + shortest_decimal(clip_length(c.clip));
      }
      run.graph += "[a" + n + "];\n";
      pads += "[a" + n + "]";
    }
  }
  const std::string joined = burn_in ? "[joined]" : "[v]";
  run.graph += pads + "concat=n=" + std::to_string(clips.size()) + ":v=1:a=" + (sound ? "1" : "0") +
               joined + (sound ? "[a]" : "");
  if (burn_in) run.graph += ";\n[joined]" + *burn_in + "[v]";
  run.graph += "\n";

  run.args.insert(run.args.end(), {"-filter_complex_script", graph_path, "-map", "[v]"});
  if (sound) run.args.insert(run.args.end(), {"-map", "[a]"});
  const auto encoding = encoding_options();
  run.args.insert(run.args.end(), encoding.begin(), encoding.end());
  run.args.push_back(output_path);
  return run;
}

}  // namespace tivra::media
