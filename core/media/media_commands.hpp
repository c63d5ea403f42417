#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/media/export_cancel.hpp"
#include "core/media/export_clip.hpp"
#include "core/media/job_progress.hpp"
#include "core/support/result.hpp"

namespace tivra::media {

// How the clips become one video: "cut-join" cuts each clip, joins the pieces and delivers
// (with the notes burned in on request); "single-pass" does all of it in one FFmpeg run;
// "fast" copies the sources' whole groups of pictures and encodes only around the cuts.
// Each is a planner (export_engine.hpp); one driver does the rest for all of them.
enum class ExportEngine { cut_join, single_pass, fast };

struct ExportRequest {
  std::vector<ExportClip> clips;
  std::string output_path;
  bool include_notes = false;
  std::string export_quality;
  ExportEngine engine = ExportEngine::cut_join;
};

// Where the notes ended up: burned into the video, only in the subtitle files (the burn-in
// failed), or nowhere (not asked for, or no clip had a note).
enum class SubtitlesOutcome { none, embedded, separate };

// How an export ended: its answer, and what a page needs beside the report's text.
struct ExportOutcome {
  Result<std::string> answer = Failure{""};  // the completion report, or the failure text
  std::string output_path;                   // as asked for
  std::optional<ExportEngine> engine;        // the engine that made it; none when none was chosen
  bool engine_fell_back = false;             // another engine than the one asked for made it
  SubtitlesOutcome subtitles = SubtitlesOutcome::none;
  std::optional<std::string> subtitles_path;       // the subtitle file in the work folder
  std::optional<std::string> kept_subtitles_path;  // its copy beside the video
};

// What a running export tells and listens to.
struct ExportHooks {
  ProgressSink progress;           // reports on the whole job, from the export's thread
  CancelSwitch* cancel = nullptr;  // stops the export when asked
  // Told once at the end of every export, whatever the answer, just before it is given.
  std::function<void(const ExportOutcome&)> finished;
};

// The completion report, or the failure text.
Result<std::string> export_highlight(const ExportRequest& request, const ExportHooks& hooks = {});
// Stops the running export (its answer is then "Export cancelled."); false when none runs.
bool cancel_export();
// The stream URLs of the images, or the failure text.
Result<std::vector<std::string>> generate_video_thumbnails(const std::string& video_path,
                                                           std::uint32_t interval_seconds);

}  // namespace tivra::media
