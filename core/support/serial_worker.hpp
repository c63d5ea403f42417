#pragma once
#include <functional>
#include <memory>

namespace tivra {

// One background thread that runs posted jobs one at a time, in the order they were posted.
// The thread is detached when the worker is destroyed, so closing the application never
// waits for a running job.
class SerialWorker {
 public:
  SerialWorker();
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  void post(std::function<void()> job);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace tivra
