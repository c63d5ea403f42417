/*
 * Combines the progress of a job's FFmpeg runs into one fraction of the whole, plus an estimate of
 * the time left. job_fraction weighs each stage by its share of the work. JobProgress keeps the
 * current stage, the highest fraction shown so far and the moment the job first moved. Each begin,
 * advance or finish goes through report, which reads the clock, works out the estimate and hands a
 * ProgressReport to the sink.
 */
#include "core/media/job_progress.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tivra::media {
namespace {

double clamp01(double value) {
  if (!(value > 0)) return 0;  // NaN too
  return value < 1 ? value : 1;
}

}  // namespace

// Weights 3 and 27, with stage 1 half done: total 30, done 3 + 13.5, answer 0.55. Negative weights
// count as 0, and a stage index past the end counts all stages as done.
double job_fraction(const std::vector<JobStage>& stages, std::size_t stage, double stage_fraction) {
  double total = 0;
  double done = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const double weight = std::max(stages[i].weight, 0.0);
    total += weight;
    if (i < stage) {
      done += weight;
    } else if (i == stage) {
      done += weight * clamp01(stage_fraction);
    }
  }
  if (!(total > 0)) return 0;
  return clamp01(done / total);
}

std::optional<double> seconds_left(double elapsed, double progressed, double fraction) {
  if (fraction >= 1) return 0.0;
  if (!(progressed >= 0.01) || !(elapsed >= 1.0)) return std::nullopt;
  return elapsed * (1 - fraction) / progressed;
}

std::string time_left_text(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  long long s = 0;
  // Rounding steps: 7.4 gives 7 and 0.3 gives 1. 83 rounds to 80, shown as "about 1 min 20 s
  // left". 3599 rounds to 3600, shown as "about 1 h left".
  if (seconds < 10) {
    s = std::max<long long>(1, std::llround(seconds));
  } else if (seconds < 60) {
    s = std::llround(seconds / 5) * 5;
  } else if (seconds < 3600) {
    s = std::llround(seconds / 10) * 10;
  } else {
    s = std::llround(std::min(seconds, 1e9) / 60) * 60;
  }
  std::string text = "about ";
  if (s < 60) {
    text += std::to_string(s) + " s";
  } else if (s < 3600) {
    text += std::to_string(s / 60) + " min";
    if (s % 60) text += " " + std::to_string(s % 60) + " s";
  } else {
    text += std::to_string(s / 3600) + " h";
    if (s % 3600) text += " " + std::to_string(s % 3600 / 60) + " min";
  }
  return text + " left";
}

JobProgress::JobProgress(std::vector<JobStage> stages, ProgressSink sink,
                         std::function<double()> clock)
    : stages_(std::move(stages)), sink_(std::move(sink)), clock_(std::move(clock)) {}

void JobProgress::add_stage(JobStage stage) {
  stages_.push_back(std::move(stage));
}

void JobProgress::begin(std::size_t stage) {
  current_ = stage;
  report(job_fraction(stages_, stage, 0));
}

void JobProgress::advance(double stage_fraction) {
  report(job_fraction(stages_, current_, stage_fraction));
}

void JobProgress::finish(std::size_t stage) {
  if (stage >= stages_.size()) return;
  // Counts only the stages marked here, so runs ending out of order each add their own weight.
  // shown_ keeps the fraction from dropping below what advance already reported.
  finished_.resize(stages_.size(), false);
  finished_[stage] = true;
  current_ = stage;
  double total = 0;
  double done = 0;
  for (std::size_t i = 0; i < stages_.size(); ++i) {
    const double weight = std::max(stages_[i].weight, 0.0);
    total += weight;
    if (finished_[i]) done += weight;
  }
  report(total > 0 ? clamp01(done / total) : 0);
}

void JobProgress::report(double fraction) {
  const double now = clock_();
  // The first positive fraction becomes the baseline, set once only.
  if (!moved_at_ && fraction > 0) {
    moved_at_ = now;
    moved_from_ = fraction;
  }
  shown_ = std::max(shown_, fraction);
  if (!sink_) return;
  ProgressReport r;
  r.fraction = shown_;
  r.stage = current_ < stages_.size() ? stages_[current_].name : std::string();
  // 20 s since the baseline, 0.2 gained and 0.4 shown gives 20 × 0.6 / 0.2 = 60 s left. At 1 the
  // answer is 0, so no time text is made.
  if (moved_at_) r.seconds_left = seconds_left(now - *moved_at_, shown_ - moved_from_, shown_);
  if (r.seconds_left && *r.seconds_left > 0) r.time_left = time_left_text(*r.seconds_left);
  sink_(r);
}

}  // namespace tivra::media
