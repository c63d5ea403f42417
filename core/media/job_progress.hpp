#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How far a job of several FFmpeg runs has got, and how long it will still take.
namespace tivra::media {

// One FFmpeg run of a job: what it does, and its share of the work (the seconds of video it
// encodes, so a cut of 3 s weighs a tenth of a join of 30 s).
struct JobStage {
  std::string name;
  double weight = 0;
};

// The fraction (0 to 1) of the whole job done when `stage` has done `stage_fraction` (0 to 1)
// of its own work; the stages before it count as done.
double job_fraction(const std::vector<JobStage>& stages, std::size_t stage, double stage_fraction);

// Seconds still to go for a job `fraction` done, at the pace it went since it first moved:
// `progressed` of the job in `elapsed` seconds. None while too little is done to tell. (The
// time before the first move is FFmpeg opening the sources, which says nothing of the pace.)
std::optional<double> seconds_left(double elapsed, double progressed, double fraction);

// "about 1 min 20 s left": seconds under ten as they are, then to 5 s, to 10 s from a
// minute, to whole minutes from an hour.
std::string time_left_text(double seconds);

// What the page is told while an export runs.
struct ProgressReport {
  double fraction = 0;  // of the whole job, 0 to 1, never going back
  std::string stage;
  std::optional<double> seconds_left;
  std::string time_left;  // empty while no estimate can be given
};

using ProgressSink = std::function<void(const ProgressReport&)>;

// Turns each run's own progress into reports on the whole job. The clock gives seconds.
class JobProgress {
 public:
  JobProgress(std::vector<JobStage> stages, ProgressSink sink, std::function<double()> clock);

  // Adds a run to the end of the job.
  void add_stage(JobStage stage);
  // The run `stage` starts (again, for a second try: the fraction shown never goes back).
  void begin(std::size_t stage);
  // The current run has done `stage_fraction` of its work.
  void advance(double stage_fraction);
  // Run `stage` has ended, while others run beside it: the job has done the stages ended so
  // far (and every stage before the current one).
  void finish(std::size_t stage);
  const std::vector<JobStage>& stages() const { return stages_; }

 private:
  void report(double fraction);

  std::vector<JobStage> stages_;
  ProgressSink sink_;
  std::function<double()> clock_;
  std::optional<double> moved_at_;  // when the fraction first rose above 0
  double moved_from_ = 0;           // and to what
  std::size_t current_ = 0;
  double shown_ = 0;
  std::vector<bool> finished_;  // the stages ended beside each other
};

}  // namespace tivra::media
