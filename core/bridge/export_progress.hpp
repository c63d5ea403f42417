#pragma once
#include <memory>

#include "core/media/job_progress.hpp"
#include "core/media/media_commands.hpp"
#include "core/support/events.hpp"
#include "core/support/json.hpp"

namespace tivra::bridge {

// The payload of the export's progress event (event_names::kExportProgress):
// {"fraction": 0..1 of the whole export, "stage": the run under way ("cut", "join",
// "subtitles", "encode"), "secondsLeft": the estimate or null, "timeLeft": the estimate as the
// user reads it ("about 1 min 20 s left"), empty while there is none}.
Json export_progress_payload(const media::ProgressReport& report);

// {"ok": whether it succeeded, "report": the completion report or null, "error": the failure
// text or null, "engine": the engine that made the video ("cut-join", "single-pass") or null
// when it failed before one was chosen, "fellBack": another engine than the one asked for
// made it, "subtitles": "embedded", "separate" (the burn-in failed; the notes are only in the
// subtitle files) or "none", "outputPath": as asked for, "subtitlesPath": the subtitle file in
// the work folder or null, "keptSubtitlesPath": its copy beside the video or null}.
Json export_finished_payload(const media::ExportOutcome& outcome);

// What an export tells the page through `events`: its progress and its end; it stops on
// cancel_export.
media::ExportHooks export_hooks(std::shared_ptr<EventSink> events);

}  // namespace tivra::bridge
