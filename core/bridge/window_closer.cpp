/*
 * Keeps the close action under a mutex; close copies it out and runs it unlocked, so set may run
 * meanwhile.
 */
#include "core/bridge/window_closer.hpp"

namespace tivra::bridge {

void WindowCloser::set(std::function<void()> close) {
  std::lock_guard lock(mutex_);
  close_ = std::move(close);
}

bool WindowCloser::close() {
  std::function<void()> close;
  {
    std::lock_guard lock(mutex_);
    close = close_;
  }
  if (!close) return false;
  close();
  return true;
}

}  // namespace tivra::bridge
