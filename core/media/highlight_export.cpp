#include "core/media/highlight_export.hpp"

#include <mutex>

#include "core/media/export_job.hpp"
#include "core/media/export_plan.hpp"
#include "core/media/single_pass_export.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/text.hpp"
#include "core/media/work_folder.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

// Every export shares the one work folder.
std::mutex& work_folder_mutex() {
  static std::mutex m;
  return m;
}

// Cuts every clip that takes part into a piece of its own, joins the pieces and delivers the
// joined video, or with notes the joined video with the notes burned in.
Result<std::string> cut_join(const ExportRequest& request, const Quality& quality,
                             const fs::path& work, ExportJob& job) {
  const std::string subtitle_text = request.include_notes ? srt_text(request.clips) : "";
  // Notes asked for but none written: an export without subtitles.
  const bool burn_in = !subtitle_text.empty();
  std::vector<JobStage> stages;
  double total = 0;
  for (const auto& clip : request.clips) {
    if (!takes_part(clip)) continue;
    stages.push_back({"cut", clip_length(clip)});
    total += clip_length(clip);
  }
  const std::size_t join_stage = stages.size();
  stages.push_back({"join", total});
  if (burn_in) stages.push_back({"subtitles", total});
  job.plan(stages);

  std::vector<fs::path> pieces;
  for (std::size_t i = 0; i < request.clips.size(); ++i) {
    const ExportClip& clip = request.clips[i];
    if (!takes_part(clip)) continue;
    const fs::path piece = work / piece_file_name(i);
    const FfmpegRun cut =
        job.run(pieces.size(), cut_args(clip, quality, piece.string()), clip_length(clip));
    if (cut.cancelled) return export_failure(kExportCancelled);
    // "ffmpeg dont run: " is the application's fixed failure text, spelling included.
    if (!cut.result.started()) return export_failure("ffmpeg dont run: " + cut.result.start_error);
    if (!cut.result.succeeded()) {
      return export_failure("Failed to cut clip: " + std::to_string(i + 1));
    }
    pieces.push_back(piece);
  }
  if (pieces.empty()) return export_failure("No valid clips found.");

  const fs::path list = work / "concat.txt";
  if (auto error = write_text_file(list, join_list_text(pieces)); !error.empty()) {
    return export_failure(error);
  }
  const fs::path joined = work / "temp_merged.mp4";
  const FfmpegRun join = job.run(join_stage, join_args(list.string(), joined.string()), total);
  if (join.cancelled) return export_failure(kExportCancelled);
  if (!join.result.started()) {
    return export_failure("Failed to merge clips.: " + join.result.start_error);
  }
  if (!join.result.succeeded()) return export_failure("Failed to merge clips.");

  const fs::path output(request.output_path);
  if (!request.include_notes) {
    if (job.cancelled()) return export_failure(kExportCancelled);
    if (auto error = deliver_video(joined, output); !error.empty()) return export_failure(error);
    return Result<std::string>::success(report_without_notes(request.output_path, quality.label));
  }

  const fs::path subtitles = work / "subtitles.srt";
  if (auto error = write_text_file(subtitles, subtitle_text); !error.empty()) {
    return export_failure(error);
  }
  if (!burn_in) {
    if (job.cancelled()) return export_failure(kExportCancelled);
    if (auto error = deliver_video(joined, output); !error.empty()) return export_failure(error);
    return Result<std::string>::success(report_without_notes(request.output_path, quality.label));
  }
  // The burn-in renders into the work folder (keeping the output's extension, which picks the
  // container), so a failed or interrupted run never leaves a broken file at the output path.
  const fs::path burned = work / ("temp_subtitled" + output.extension().string());
  const FfmpegRun burn = job.run(
      join_stage + 1,
      burn_in_args(joined.string(), burn_in_filter(subtitles.string()), burned.string()), total);
  if (burn.cancelled) return export_failure(kExportCancelled);
  if (!burn.result.started()) {
    return export_failure("FFmpeg subtitle error: " + burn.result.start_error);
  }
  const bool embedded = burn.result.succeeded();
  if (job.cancelled()) return export_failure(kExportCancelled);
  if (auto error = deliver_video(embedded ? burned : joined, output); !error.empty()) {
    return export_failure(error);
  }
  // Delivered: a second full copy of the video has no use in the work folder.
  remove_quietly(burned);
  return Result<std::string>::success(
      report_with_notes(request.output_path, quality.label, path_text(subtitles), embedded));
}

}  // namespace

fs::path export_work_folder(const fs::path& private_dir) {
  return private_dir / "tivra_desk_export";
}

Result<std::string> run_highlight_export(const ExportRequest& request, const fs::path& ffmpeg,
                                         const fs::path& private_dir, const ExportHooks& hooks) {
  const Quality quality = quality_for(request.export_quality);
  std::lock_guard lock(work_folder_mutex());
  ArmedCancel armed(hooks.cancel);

  const fs::path work = export_work_folder(private_dir);
  if (auto error = recreate_folder(work); !error.empty()) return export_failure(error);

  ExportJob job(ffmpeg, hooks);
  if (request.engine == ExportEngine::single_pass) {
    if (auto done = single_pass(request, quality, work, job)) return *done;
  }
  return cut_join(request, quality, work, job);
}

}  // namespace tivra::media
