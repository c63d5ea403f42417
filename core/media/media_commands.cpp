/*
 * Entry points for exporting and for thumbnails. Each locates FFmpeg and the private temp folder,
 * turning either failure into its error text, before handing both to the runner.
 */
#include "core/media/media_commands.hpp"

#include "core/media/ffmpeg_locator.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/thumbnails.hpp"
#include "core/support/private_folder.hpp"

namespace tivra::media {

Result<std::string> export_highlight(const ExportRequest& request, const ExportHooks& hooks) {
  // Early refusals still go through finish_export, with the failure text and the requested output
  // path, and its answer is returned.
  auto refuse = [&](std::string text) {
    ExportOutcome outcome;
    outcome.answer = Failure{std::move(text)};
    outcome.output_path = request.output_path;
    return finish_export(hooks, outcome);
  };
  // Checked first, so an empty request fails without searching for FFmpeg.
  if (request.clips.empty()) return refuse("No clips to export.");
  const LocatorResult ffmpeg = locate_ffmpeg();
  if (!ffmpeg.path) return refuse(ffmpeg.error);
  const Result<std::filesystem::path> temp = private_temp_folder();
  if (!temp.ok()) return refuse(temp.error());
  return run_highlight_export(request, *ffmpeg.path, temp.value(), hooks);
}

// Answers whatever the shared export switch's request reports.
bool cancel_export() {
  return export_cancel_switch().request();
}

Result<std::vector<std::string>> generate_video_thumbnails(const std::string& video_path,
                                                           std::uint32_t interval_seconds) {
  const LocatorResult ffmpeg = locate_ffmpeg();
  if (!ffmpeg.path) return Failure{ffmpeg.error};
  const Result<std::filesystem::path> temp = private_temp_folder();
  if (!temp.ok()) return Failure{temp.error()};
  return run_thumbnails(video_path, interval_seconds, *ffmpeg.path, temp.value());
}

}  // namespace tivra::media
