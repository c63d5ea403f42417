/*
 * A cancel flag guarded by a mutex for one export at a time: arm clears any old request, disarm
 * drops it, and request while disarmed is refused with false.
 */
#include "core/media/export_cancel.hpp"

namespace tivra::media {

void CancelSwitch::arm() {
  std::lock_guard lock(mutex_);
  armed_ = true;
  requested_ = false;
}

void CancelSwitch::disarm() {
  std::lock_guard lock(mutex_);
  armed_ = false;
  requested_ = false;
}

bool CancelSwitch::request() {
  std::lock_guard lock(mutex_);
  if (!armed_) return false;
  requested_ = true;
  return true;
}

bool CancelSwitch::requested() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

CancelSwitch& export_cancel_switch() {
  static CancelSwitch* the_switch = new CancelSwitch;
  return *the_switch;
}

}  // namespace tivra::media
