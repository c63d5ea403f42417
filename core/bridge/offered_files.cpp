/*
 * Keeps offered paths in a mutex-guarded list until the page takes them, and emits an event for
 * each newly added batch.
 */
#include "core/bridge/offered_files.hpp"

#include <algorithm>

#include "core/support/event_names.hpp"

namespace tivra::bridge {

void OfferedFiles::offer(const std::vector<std::string>& paths) {
  std::vector<std::string> added;
  {
    std::lock_guard lock(mutex_);
    for (const auto& path : paths) {
      // Duplicates are checked only against waiting paths, including those added earlier in the
      // same call. A path already taken can be offered again.
      if (std::find(waiting_.begin(), waiting_.end(), path) == waiting_.end()) {
        waiting_.push_back(path);
        added.push_back(path);
      }
    }
  }
  // The event is emitted after the lock is released, so a listener that calls take() does not
  // block on mutex_.
  if (events_ && !added.empty()) events_->emit(event_names::kFilesOffered, Json(added));
}

std::vector<std::string> OfferedFiles::take() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> taken;
  // The swap leaves waiting_ empty.
  taken.swap(waiting_);
  return taken;
}

}  // namespace tivra::bridge
