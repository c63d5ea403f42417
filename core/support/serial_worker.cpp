/*
 * Runs posted jobs on one detached thread, in the order they were posted. The worker and the
 * thread share State through a shared_ptr, so the queue stays alive after the worker is destroyed.
 */
#include "core/support/serial_worker.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tivra {

struct SerialWorker::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
};

SerialWorker::SerialWorker() : state_(std::make_shared<State>()) {
  std::thread([state = state_] {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(state->mutex);
        state->wake.wait(lock, [&] { return state->stopping || !state->jobs.empty(); });
        // Reached only when stopping and the queue is empty: jobs still queued at destruction run
        // before the thread ends.
        if (state->jobs.empty()) return;
        job = std::move(state->jobs.front());
        state->jobs.pop_front();
      }
      job();
    }
  }).detach();
}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
}

void SerialWorker::post(std::function<void()> job) {
  {
    std::lock_guard lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
  }
  state_->wake.notify_one();
}

}  // namespace tivra
