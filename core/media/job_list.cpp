/*
 * Runs queued jobs in named lanes, each served by one detached thread that takes its jobs one at a
 * time in the order they were added. All state lives in one shared object behind a single mutex,
 * and the threads hold that object by a shared pointer. Listeners hear a job's states and its
 * progress, and are always called with the mutex released so they may call back into the list.
 * Cancelling a waiting job removes it at once, while a running job only has its switch requested.
 * Destroying the list requests every switch and wakes the threads so that they return instead of
 * starting more work.
 */
#include "core/media/job_list.hpp"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "core/support/log.hpp"
#include "core/support/thread_priority.hpp"

namespace tivra::media {

std::string_view job_state_text(JobState state) {
  switch (state) {
    case JobState::waiting:
      return "waiting";
    case JobState::running:
      return "running";
    case JobState::done:
      return "done";
    case JobState::failed:
      return "failed";
    case JobState::cancelled:
      return "cancelled";
  }
  // Reached only for a value outside the listed states.
  return "failed";
}

struct JobList::Shared : std::enable_shared_from_this<JobList::Shared> {
  struct Entry {
    JobInfo info;
    JobWork work;
    JobListener on_change;
    std::unique_ptr<CancelSwitch> cancel = std::make_unique<CancelSwitch>();
  };
  struct Lane {
    LaneOptions options;
    std::deque<std::uint64_t> waiting;
    std::optional<std::uint64_t> running;
    // Whether the lane's thread exists; it is set once and never cleared, so a lane gets at most
    // one thread.
    bool started = false;
  };

  mutable std::mutex mutex;
  std::condition_variable work;
  // Holds waiting and running jobs only; each entry is erased when its job ends or when it is
  // cancelled while waiting.
  std::map<std::uint64_t, Entry> entries;
  std::map<std::string, Lane> lanes;
  std::uint64_t next_id = 1;
  bool closing = false;

  static void tell(const JobListener& listener, const JobInfo& info) {
    if (listener) listener(info);
  }

  // The running job's side of the list.
  class Control final : public JobControl {
   public:
    Control(Shared& shared, std::uint64_t id, const CancelSwitch& cancel, JobListener listener)
        : shared_(shared), id_(id), cancel_(cancel), listener_(std::move(listener)) {}
    void progress(double fraction) override {
      // The negated test also turns NaN into 0.
      if (!(fraction >= 0)) fraction = 0;
      fraction = std::min(fraction, 1.0);
      // Only rises in the whole percent are told. For example, 0.347 and then 0.349 both give 34,
      // so the second is dropped; fractions below 0.01 are never told, because shown_percent_
      // starts at 0.
      const int percent = static_cast<int>(std::floor(fraction * 100));
      if (percent <= shown_percent_) return;
      shown_percent_ = percent;
      JobInfo info;
      {
        std::lock_guard lock(shared_.mutex);
        const auto it = shared_.entries.find(id_);
        if (it == shared_.entries.end()) return;
        it->second.info.fraction = fraction;
        info = it->second.info;
      }
      // Told outside the lock so that the listener may use the list.
      tell(listener_, info);
    }
    const CancelSwitch& cancel() const override { return cancel_; }

   private:
    Shared& shared_;
    std::uint64_t id_;
    const CancelSwitch& cancel_;
    JobListener listener_;
    int shown_percent_ = 0;
  };

  void run_lane(const std::string& name) {
    std::unique_lock lock(mutex);
    Lane& lane = lanes[name];
    // The priority is lowered once, before the first job, with the mutex released during the call.
    if (lane.options.background) {
      lock.unlock();
      const std::string failed = lower_this_thread_priority();
      if (!failed.empty()) log_line("⚠️ Background jobs run at normal priority: " + failed);
      lock.lock();
    }
    for (;;) {
      // Closing is checked first, so waiting jobs are not started once the list is being
      // destroyed.
      work.wait(lock, [&] { return closing || !lane.waiting.empty(); });
      if (closing) return;
      const std::uint64_t id = lane.waiting.front();
      lane.waiting.pop_front();
      lane.running = id;
      Entry& entry = entries.at(id);
      entry.info.state = JobState::running;
      entry.cancel->arm();
      // Copies are taken so the work runs without the lock. The cancel reference stays valid
      // because only this thread erases a running entry, and it does so after the run.
      const JobInfo started = entry.info;
      const JobWork job_work = entry.work;
      const JobListener listener = entry.on_change;
      CancelSwitch& cancel = *entry.cancel;
      lock.unlock();

      tell(listener, started);
      Control control(*this, id, cancel, listener);
      JobOutcome outcome;
      // A cancel that arrives after the state became running but before the work starts skips the
      // work.
      if (cancel.requested()) {
        outcome = JobOutcome::cancelled();
      } else {
        outcome = job_work ? job_work(control) : JobOutcome::done();
      }
      // A job stopped on request ends cancelled, whatever its run made of being stopped.
      if (cancel.requested() && outcome.state != JobState::done) {
        outcome = JobOutcome::cancelled();
      }

      lock.lock();
      JobInfo ended = entries.at(id).info;
      ended.state = outcome.state;
      ended.error = outcome.error;
      // A finished job reports 1 even if its progress never got there.
      if (outcome.state == JobState::done) ended.fraction = 1;
      entries.erase(id);
      lane.running.reset();
      lock.unlock();
      tell(listener, ended);
      // Relocked for the wait at the top of the loop.
      lock.lock();
    }
  }
};

JobList::JobList() : shared_(std::make_shared<Shared>()) {}

// Nothing is joined: a running job finishes on its own thread, which keeps the shared state alive.
JobList::~JobList() {
  std::lock_guard lock(shared_->mutex);
  shared_->closing = true;
  for (auto& [id, entry] : shared_->entries) entry.cancel->request();
  shared_->work.notify_all();
}

void JobList::configure_lane(const std::string& lane, LaneOptions options) {
  std::lock_guard lock(shared_->mutex);
  // A lane's thread reads background only when it starts, so the options must be set before the
  // lane's first add.
  shared_->lanes[lane].options = options;
}

std::uint64_t JobList::add(JobRequest request, JobWork work) {
  JobInfo info;
  JobListener listener;
  {
    std::lock_guard lock(shared_->mutex);
    Shared::Entry entry;
    // Ids start at 1, rise by one and are never reused.
    entry.info.id = shared_->next_id++;
    entry.info.kind = std::move(request.kind);
    entry.info.name = std::move(request.name);
    entry.info.lane = request.lane;
    entry.work = std::move(work);
    entry.on_change = std::move(request.on_change);
    info = entry.info;
    listener = entry.on_change;
    shared_->entries.emplace(info.id, std::move(entry));
  }
  // Told before its lane can start it, so "waiting" is always heard first.
  Shared::tell(listener, info);
  std::lock_guard lock(shared_->mutex);
  // A cancel between the two locked sections erased the entry and told its listener "cancelled",
  // so it is not queued.
  if (!shared_->entries.count(info.id)) return info.id;  // cancelled meanwhile
  Shared::Lane& lane = shared_->lanes[request.lane];
  lane.waiting.push_back(info.id);
  if (!lane.started) {
    lane.started = true;
    // The thread holds the shared state itself, so it may outlive the list.
    std::thread([shared = shared_, name = request.lane] { shared->run_lane(name); }).detach();
  }
  shared_->work.notify_all();
  return info.id;
}

bool JobList::cancel(std::uint64_t id) {
  JobInfo info;
  JobListener listener;
  {
    std::lock_guard lock(shared_->mutex);
    const auto it = shared_->entries.find(id);
    if (it == shared_->entries.end()) return false;
    if (it->second.info.state == JobState::running) {
      it->second.cancel->request();
      // Nothing is told here; the lane's thread reports the final state when the work returns.
      return true;
    }
    auto& waiting = shared_->lanes[it->second.info.lane].waiting;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), id), waiting.end());
    info = it->second.info;
    info.state = JobState::cancelled;
    listener = it->second.on_change;
    shared_->entries.erase(it);
  }
  Shared::tell(listener, info);
  return true;
}

std::vector<JobInfo> JobList::jobs() const {
  std::lock_guard lock(shared_->mutex);
  std::vector<JobInfo> out;
  for (const auto& [name, lane] : shared_->lanes) {
    // Listed by lane name, each lane's running job first and then its queue in order; a job still
    // between add's two locked sections is not listed.
    if (lane.running) out.push_back(shared_->entries.at(*lane.running).info);
    for (const std::uint64_t id : lane.waiting) out.push_back(shared_->entries.at(id).info);
  }
  return out;
}

std::optional<JobInfo> JobList::job(std::uint64_t id) const {
  std::lock_guard lock(shared_->mutex);
  const auto it = shared_->entries.find(id);
  if (it == shared_->entries.end()) return std::nullopt;
  return it->second.info;
}

std::shared_ptr<JobList> background_jobs() {
  // Never destroyed: its lanes' threads may still be ending a job when the application exits.
  static auto* list = new std::shared_ptr<JobList>(std::make_shared<JobList>());
  return *list;
}

}  // namespace tivra::media
