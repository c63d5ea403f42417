#include "core/bridge/export_progress.hpp"

namespace tivra::bridge {

Json export_progress_payload(const media::ProgressReport& report) {
  Json payload = Json::object();
  payload["fraction"] = report.fraction;
  payload["stage"] = report.stage;
  payload["secondsLeft"] = report.seconds_left ? Json(*report.seconds_left) : Json(nullptr);
  payload["timeLeft"] = report.time_left;
  return payload;
}

}  // namespace tivra::bridge
