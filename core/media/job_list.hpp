#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/export_cancel.hpp"

// Long work in the background (fast-seek copies; exports may join): a list of jobs in lanes.
// Each lane runs one job at a time, in the order they were added, on a thread of its own;
// a waiting job can be taken off the list, a running one asked to stop.
namespace tivra::media {

enum class JobState {
  waiting,  // on the list, behind another job of its lane
  running,
  done,
  failed,     // `error` says why
  cancelled,  // taken off the list, or stopped while it ran
};
std::string_view job_state_text(JobState state);

struct JobInfo {
  std::uint64_t id = 0;
  std::string kind;  // what sort of work: "seek-copy"
  std::string name;  // what it works on: a video's path
  std::string lane;
  JobState state = JobState::waiting;
  double fraction = 0;  // done, 0 to 1
  std::string error;
};

// How a job ended.
struct JobOutcome {
  JobState state = JobState::done;  // done, failed or cancelled
  std::string error;

  static JobOutcome done() { return {}; }
  static JobOutcome failed(std::string why) { return {JobState::failed, std::move(why)}; }
  static JobOutcome cancelled() { return {JobState::cancelled, {}}; }
};

// What a running job sees of the list: where it reports progress, and the switch that tells it
// to stop (hand it to the FFmpeg runs, which then end their process).
class JobControl {
 public:
  virtual ~JobControl() = default;
  // The job has done `fraction` (0 to 1); reported when it has moved a whole per cent.
  virtual void progress(double fraction) = 0;
  virtual const CancelSwitch& cancel() const = 0;
  bool cancelled() const { return cancel().requested(); }
};

using JobWork = std::function<JobOutcome(JobControl&)>;
// Hears every change of a job (called on any thread, never with the list locked): its start,
// its progress and its end.
using JobListener = std::function<void(const JobInfo&)>;

struct JobRequest {
  std::string kind;
  std::string name;
  std::string lane;
  JobListener on_change;
};

struct LaneOptions {
  // The lane's jobs, and the processes they start, run at the system's lowest priority, so
  // they never take time from playback.
  bool background = true;
};

class JobList {
 public:
  JobList();
  ~JobList();
  JobList(const JobList&) = delete;
  JobList& operator=(const JobList&) = delete;

  // How the jobs of `lane` run; a lane not configured runs in the background. Takes effect for
  // a lane whose thread has not started yet.
  void configure_lane(const std::string& lane, LaneOptions options);

  // Puts a job at the end of its lane; answers its id. The first change it hears is "waiting".
  std::uint64_t add(JobRequest request, JobWork work);
  // A waiting job is taken off the list; a running one is asked to stop (it ends "cancelled"
  // when it has). False when the job is not on the list.
  bool cancel(std::uint64_t id);
  // The jobs on the list (waiting and running), lane by lane in their order.
  std::vector<JobInfo> jobs() const;
  std::optional<JobInfo> job(std::uint64_t id) const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

// The application's one list of background jobs.
std::shared_ptr<JobList> background_jobs();

}  // namespace tivra::media
