#pragma once
#include <mutex>

namespace tivra::media {

// Stops the export that is running. Asked from any thread; the export's own thread looks at
// it between and during its FFmpeg runs and does the stopping.
class CancelSwitch {
 public:
  // An export starts: from now on a request stops it.
  void arm();
  // The export has ended: requests have no effect until the next one starts.
  void disarm();
  // Asks the running export to stop; false when none runs (nothing changes then).
  bool request();
  bool requested() const;

 private:
  mutable std::mutex mutex_;
  bool armed_ = false;
  bool requested_ = false;
};

// The switch of this process's exports.
CancelSwitch& export_cancel_switch();

// Arms a switch for the life of one export.
class ArmedCancel {
 public:
  explicit ArmedCancel(CancelSwitch* on) : on_(on) {
    if (on_) on_->arm();
  }
  ~ArmedCancel() {
    if (on_) on_->disarm();
  }
  ArmedCancel(const ArmedCancel&) = delete;
  ArmedCancel& operator=(const ArmedCancel&) = delete;

 private:
  CancelSwitch* on_;
};

}  // namespace tivra::media
