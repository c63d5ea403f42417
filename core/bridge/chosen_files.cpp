/*
 * Records chosen paths in two sets under one mutex, so dialogs may add paths on one thread while
 * commands check them on another; nothing is ever removed.
 */
#include "core/bridge/chosen_files.hpp"

namespace tivra::bridge {

void ChosenFiles::chosen_for_reading(const std::string& path) {
  std::lock_guard lock(mutex_);
  readable_.insert(path);
}

void ChosenFiles::chosen_for_writing(const std::string& path) {
  std::lock_guard lock(mutex_);
  writable_.insert(path);
}

bool ChosenFiles::may_read(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return readable_.contains(path);
}

bool ChosenFiles::may_write(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return writable_.contains(path);
}

}  // namespace tivra::bridge
