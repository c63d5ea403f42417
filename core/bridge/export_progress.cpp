/*
 * Turns an export's progress reports and final outcome into the JSON payloads the page receives,
 * and builds the hooks that emit them. export_hooks copies the shared sink into both callbacks, so
 * the sink stays alive as long as the hooks do. The cancel hook points at the switch that
 * export_cancel_switch answers.
 */
#include "core/bridge/export_progress.hpp"

#include "core/media/export_engine.hpp"
#include "core/support/event_names.hpp"

namespace tivra::bridge {
namespace {

Json text_or_null(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// The none case breaks out of the switch to the final return, so none and any value not listed
// both answer "none".
const char* subtitles_name(media::SubtitlesOutcome subtitles) {
  switch (subtitles) {
    case media::SubtitlesOutcome::embedded:
      return "embedded";
    case media::SubtitlesOutcome::separate:
      return "separate";
    case media::SubtitlesOutcome::none:
      break;
  }
  return "none";
}

}  // namespace

Json export_progress_payload(const media::ProgressReport& report) {
  Json payload = Json::object();
  payload["fraction"] = report.fraction;
  payload["stage"] = report.stage;
  // A missing estimate becomes JSON null, not 0. The page can then tell "no estimate yet" apart
  // from "finishing now".
  payload["secondsLeft"] = report.seconds_left ? Json(*report.seconds_left) : Json(nullptr);
  payload["timeLeft"] = report.time_left;
  return payload;
}

Json export_finished_payload(const media::ExportOutcome& outcome) {
  const bool ok = outcome.answer.ok();
  Json payload = Json::object();
  payload["ok"] = ok;
  // Exactly one of report and error is non-null. A success fills report and nulls error, and a
  // failure does the opposite.
  payload["report"] = ok ? Json(outcome.answer.value()) : Json(nullptr);
  payload["error"] = ok ? Json(nullptr) : Json(outcome.answer.error());
  payload["engine"] =
      outcome.engine ? Json(std::string(media::engine_name(*outcome.engine))) : Json(nullptr);
  payload["fellBack"] = outcome.engine_fell_back;
  payload["subtitles"] = subtitles_name(outcome.subtitles);
  payload["outputPath"] = outcome.output_path;
  payload["subtitlesPath"] = text_or_null(outcome.subtitles_path);
  payload["keptSubtitlesPath"] = text_or_null(outcome.kept_subtitles_path);
  return payload;
}

media::ExportHooks export_hooks(std::shared_ptr<EventSink> events) {
  media::ExportHooks hooks;
  // The cancel hook is a pointer to the switch itself, not a copy. Setting that switch from
  // elsewhere is therefore seen by the running export.
  hooks.cancel = &media::export_cancel_switch();
  hooks.progress = [events](const media::ProgressReport& report) {
    events->emit(event_names::kExportProgress, export_progress_payload(report));
  };
  hooks.finished = [events](const media::ExportOutcome& outcome) {
    events->emit(event_names::kExportFinished, export_finished_payload(outcome));
  };
  return hooks;
}

}  // namespace tivra::bridge
