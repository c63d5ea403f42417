#include "core/media/single_pass_export.hpp"

#include <cstdio>
#include <map>

#include "core/media/single_pass_plan.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/text.hpp"
#include "core/media/video_probe.hpp"
#include "core/media/work_folder.hpp"
#include "core/support/log.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

std::string four_digits(std::size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04zu", n);
  return buf;
}

}  // namespace

std::optional<Result<std::string>> single_pass(const ExportRequest& request, const Quality& quality,
                                               const fs::path& work, ExportJob& job) {
  const auto ffprobe = locate_ffprobe(job.ffmpeg());
  if (!ffprobe) {
    log_line("ffprobe not found beside FFmpeg or on PATH: the export cuts and joins instead.");
    return std::nullopt;
  }

  // Each source is read once, however many clips come from it.
  std::map<std::string, std::optional<VideoFacts>> known;
  std::vector<SourceClip> clips;
  double total = 0;
  for (std::size_t i = 0; i < request.clips.size(); ++i) {
    const ExportClip& clip = request.clips[i];
    if (!takes_part(clip)) continue;
    auto it = known.find(clip.video_path);
    if (it == known.end()) {
      const ProbeResult probed = probe_video(*ffprobe, clip.video_path, job.cancel());
      if (probed.cancelled) return export_failure(kExportCancelled);
      it = known.emplace(clip.video_path, probed.facts).first;
    }
    // Unreadable, or nothing to show.
    if (!it->second || !it->second->picture) {
      return export_failure("Failed to cut clip: " + std::to_string(i + 1));
    }
    clips.push_back({clip, *it->second->picture, it->second->sound});
    total += clip_length(clip);
  }
  if (clips.empty()) return export_failure("No valid clips found.");

  const fs::path subtitles = work / "subtitles.srt";
  bool burn_in = false;
  if (request.include_notes) {
    const std::string text = srt_text(request.clips);
    if (auto error = write_text_file(subtitles, text); !error.empty()) {
      return export_failure(error);
    }
    // Notes asked for but none written: an export without subtitles.
    burn_in = !text.empty();
  }

  const fs::path output(request.output_path);
  const fs::path graph = work / "filter_graph.txt";
  const fs::path plain = work / "temp_merged.mp4";
  const fs::path burned = work / ("temp_subtitled" + output.extension().string());

  // The export in runs of a bounded number of clips: one run for most exports; a larger one
  // is made in parts that are joined without encoding the picture again.
  const RunFormat format = run_format(clips, quality);
  const std::vector<std::size_t> sizes = run_sizes(clips.size(), clips_per_run(clips));
  std::vector<JobStage> stages;
  std::vector<double> offsets;
  double offset = 0;
  for (std::size_t r = 0, first = 0; r < sizes.size(); first += sizes[r], ++r) {
    double length = 0;
    for (std::size_t i = first; i < first + sizes[r]; ++i) length += clip_length(clips[i].clip);
    stages.push_back({"encode", length});
    offsets.push_back(offset);
    offset += length;
  }
  const bool in_parts = sizes.size() > 1;
  // Joining copies the picture: little work beside the encoding.
  if (in_parts) stages.push_back({"join", total * 0.03});
  job.plan(stages);

  // One FFmpeg run: `ok` when it made its file; `stop` when the export ends here (cancelled,
  // FFmpeg not started, a file not written).
  struct Attempt {
    bool ok = false;
    std::optional<Result<std::string>> stop;
  };
  auto run = [&](std::size_t stage, const std::vector<std::string>& args,
                 double length) -> Attempt {
    const FfmpegRun done = job.run(stage, args, length);
    if (done.cancelled) return {false, export_failure(kExportCancelled)};
    if (!done.result.started()) {
      return {false, export_failure("ffmpeg dont run: " + done.result.start_error)};
    }
    return {done.result.succeeded(), std::nullopt};
  };
  // Every run of the export, with or without the notes, into `into`.
  auto encode = [&](bool with_notes, const fs::path& into) -> Attempt {
    const std::optional<std::string> filter =
        with_notes ? std::optional(burn_in_filter(subtitles.string())) : std::nullopt;
    std::vector<fs::path> parts;
    for (std::size_t r = 0, first = 0; r < sizes.size(); first += sizes[r], ++r) {
      const std::vector<SourceClip> these(clips.begin() + first, clips.begin() + first + sizes[r]);
      const fs::path target = in_parts ? work / ("part_" + four_digits(r) + ".mov") : into;
      const SinglePassRun plan =
          encode_run(these, format, filter, offsets[r], in_parts, graph.string(), target.string());
      if (auto error = write_text_file(graph, plan.graph); !error.empty()) {
        return {false, export_failure(error)};
      }
      const Attempt made = run(r, plan.args, stages[r].weight);
      if (made.stop || !made.ok) {
        for (const auto& part : parts) remove_quietly(part);
        return made;
      }
      parts.push_back(target);
    }
    if (!in_parts) return {true, std::nullopt};
    const fs::path list = work / "parts.txt";
    if (auto error = write_text_file(list, join_list_text(parts)); !error.empty()) {
      return {false, export_failure(error)};
    }
    const Attempt joined =
        run(sizes.size(), join_parts_args(list.string(), format.sound.has_value(), into.string()),
            total);
    // The parts are in the joined video now (or of no use after a failure).
    for (const auto& part : parts) remove_quietly(part);
    return joined;
  };

  bool embedded = false;
  if (burn_in) {
    const Attempt with_notes = encode(true, burned);
    if (with_notes.stop) return with_notes.stop;
    embedded = with_notes.ok;
  }
  if (!embedded) {
    // Without notes, or again without them after the runs with them failed; a second try
    // shows no progress until it passes where the first one stopped.
    const Attempt without = encode(false, plain);
    if (without.stop) return without.stop;
    if (!without.ok) return export_failure("Failed to merge clips.");
  }
  const fs::path rendered = embedded ? burned : plain;

  if (job.cancelled()) return export_failure(kExportCancelled);
  if (auto error = deliver_video(rendered, output); !error.empty()) return export_failure(error);
  // Delivered: the rendered copy has no further use, unlike the pieces of a cut and join.
  remove_quietly(rendered);
  if (!burn_in) {
    return Result<std::string>::success(report_without_notes(request.output_path, quality.label));
  }
  return Result<std::string>::success(
      report_with_notes(request.output_path, quality.label, path_text(subtitles), embedded));
}

}  // namespace tivra::media
