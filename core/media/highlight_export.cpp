#include "core/media/highlight_export.hpp"

#include <mutex>

#include "core/media/deliver.hpp"
#include "core/media/export_plan.hpp"
#include "core/media/process.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/text.hpp"
#include "core/media/work_folder.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

Failure fail(std::string text) {
  return Failure{std::move(text)};
}

RunResult ffmpeg_run(const fs::path& ffmpeg, const std::vector<std::string>& args) {
  return run_process(ffmpeg.string(), args, Output::inherit);
}

// Every export shares the one work folder.
std::mutex& work_folder_mutex() {
  static std::mutex m;
  return m;
}

}  // namespace

fs::path export_work_folder(const fs::path& temp_dir) {
  return temp_dir / "tivra_desk_export";
}

Result<std::string> run_highlight_export(const ExportRequest& request, const fs::path& ffmpeg,
                                         const fs::path& temp_dir) {
  const Quality quality = quality_for(request.export_quality);
  std::lock_guard lock(work_folder_mutex());

  const fs::path work = export_work_folder(temp_dir);
  if (auto error = recreate_folder(work); !error.empty()) return fail(error);

  std::vector<fs::path> pieces;
  for (std::size_t i = 0; i < request.clips.size(); ++i) {
    const ExportClip& clip = request.clips[i];
    if (!takes_part(clip)) continue;
    const fs::path piece = work / piece_file_name(i);
    const RunResult run = ffmpeg_run(ffmpeg, cut_args(clip, quality, piece.string()));
    // "ffmpeg dont run: " is the application's fixed failure text, spelling included.
    if (!run.started()) return fail("ffmpeg dont run: " + run.start_error);
    if (!run.succeeded()) return fail("Failed to cut clip: " + std::to_string(i + 1));
    pieces.push_back(piece);
  }
  if (pieces.empty()) return fail("No valid clips found.");

  const fs::path list = work / "concat.txt";
  if (auto error = write_text_file(list, join_list_text(pieces)); !error.empty()) {
    return fail(error);
  }
  const fs::path joined = work / "temp_merged.mp4";
  const RunResult join = ffmpeg_run(ffmpeg, join_args(list.string(), joined.string()));
  if (!join.started()) return fail("Failed to merge clips.: " + join.start_error);
  if (!join.succeeded()) return fail("Failed to merge clips.");

  const fs::path output(request.output_path);
  if (!request.include_notes) {
    if (auto delivered = deliver_copy(joined, output); !delivered.ok())
      return fail(delivered.error());
    return Result<std::string>::success(report_without_notes(request.output_path, quality.label));
  }

  const fs::path subtitles = work / "subtitles.srt";
  if (auto error = write_text_file(subtitles, srt_text(request.clips)); !error.empty()) {
    return fail(error);
  }
  // The burn-in renders into the work folder (keeping the output's extension, which picks the
  // container), so a failed or interrupted run never leaves a broken file at the output path.
  const fs::path burned = work / ("temp_subtitled" + output.extension().string());
  const RunResult burn = ffmpeg_run(
      ffmpeg, burn_in_args(joined.string(), burn_in_filter(subtitles.string()), burned.string()));
  if (!burn.started()) return fail("FFmpeg subtitle error: " + burn.start_error);
  const bool embedded = burn.succeeded();
  if (auto delivered = deliver_copy(embedded ? burned : joined, output); !delivered.ok()) {
    return fail(delivered.error());
  }
  return Result<std::string>::success(
      report_with_notes(request.output_path, quality.label, path_text(subtitles), embedded));
}

}  // namespace tivra::media
