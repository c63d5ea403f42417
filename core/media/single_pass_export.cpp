#include "core/media/single_pass_export.hpp"

#include <map>

#include "core/media/single_pass_plan.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/text.hpp"
#include "core/media/video_probe.hpp"
#include "core/media/work_folder.hpp"
#include "core/support/log.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

std::optional<TextResult> single_pass(const ExportRequest& request, const Quality& quality,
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

  // One run of the whole export: `ok` when FFmpeg made the video; `stop` when the export
  // ends here (cancelled, FFmpeg not started, the graph not written).
  struct Attempt {
    bool ok = false;
    std::optional<TextResult> stop;
  };
  auto encode = [&](std::size_t stage, bool with_notes, const fs::path& into) -> Attempt {
    const std::optional<std::string> filter =
        with_notes ? std::optional(burn_in_filter(subtitles.string())) : std::nullopt;
    const SinglePassRun plan =
        single_pass_run(clips, quality, filter, graph.string(), into.string());
    if (auto error = write_text_file(graph, plan.graph); !error.empty()) {
      return {false, export_failure(error)};
    }
    const FfmpegRun run = job.run(stage, plan.args, total);
    if (run.cancelled) return {false, export_failure(kExportCancelled)};
    if (!run.result.started()) {
      return {false, export_failure("ffmpeg dont run: " + run.result.start_error)};
    }
    return {run.result.succeeded(), std::nullopt};
  };

  job.plan({{"encode", total}});
  bool embedded = false;
  if (burn_in) {
    const Attempt with_notes = encode(0, true, burned);
    if (with_notes.stop) return with_notes.stop;
    embedded = with_notes.ok;
  }
  if (!embedded) {
    // Without notes, or again without them after the run with them failed.
    // A second try shows no progress until it passes where the first one stopped.
    const Attempt plain_run = encode(0, false, plain);
    if (plain_run.stop) return plain_run.stop;
    if (!plain_run.ok) return export_failure("Failed to merge clips.");
  }
  const fs::path rendered = embedded ? burned : plain;

  if (job.cancelled()) return export_failure(kExportCancelled);
  if (auto error = deliver(rendered, output); !error.empty()) return export_failure(error);
  // Delivered: the rendered copy has no further use, unlike the pieces of a cut and join.
  remove_quietly(rendered);
  if (!burn_in) {
    return TextResult{true, report_without_notes(request.output_path, quality.label)};
  }
  return TextResult{
      true, report_with_notes(request.output_path, quality.label, path_text(subtitles), embedded)};
}

}  // namespace tivra::media
