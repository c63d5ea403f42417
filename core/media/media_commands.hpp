#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/media/export_cancel.hpp"
#include "core/media/export_clip.hpp"
#include "core/media/job_progress.hpp"
#include "core/support/result.hpp"

namespace tivra::media {

// How the clips become one video: "cut-join" cuts each clip, joins the pieces and delivers
// (with the notes burned in on request); "single-pass" does all of it in one FFmpeg run.
enum class ExportEngine { cut_join, single_pass };

struct ExportRequest {
  std::vector<ExportClip> clips;
  std::string output_path;
  bool include_notes = false;
  std::string export_quality;
  ExportEngine engine = ExportEngine::cut_join;
};

// What a running export tells and listens to.
struct ExportHooks {
  ProgressSink progress;           // reports on the whole job, from the export's thread
  CancelSwitch* cancel = nullptr;  // stops the export when asked
};

// The completion report, or the failure text.
Result<std::string> export_highlight(const ExportRequest& request, const ExportHooks& hooks = {});
// Stops the running export (its answer is then "Export cancelled."); false when none runs.
bool cancel_export();
// The stream URLs of the images, or the failure text.
Result<std::vector<std::string>> generate_video_thumbnails(const std::string& video_path,
                                                           std::uint32_t interval_seconds);

}  // namespace tivra::media
