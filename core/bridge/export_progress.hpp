#pragma once
#include "core/media/job_progress.hpp"
#include "core/support/json.hpp"

namespace tivra::bridge {

// The payload of the export's progress event (event_names::kExportProgress):
// {"fraction": 0..1 of the whole export, "stage": the run under way ("cut", "join",
// "subtitles", "encode"), "secondsLeft": the estimate or null, "timeLeft": the estimate as the
// user reads it ("about 1 min 20 s left"), empty while there is none}.
Json export_progress_payload(const media::ProgressReport& report);

}  // namespace tivra::bridge
