/*
 * Holds a mutex-guarded list of waiting paths. offer appends, and take hands out the list and
 * empties it. The take_offered_files command answers through take, and the file also makes file
 * arguments absolute.
 */
#include "core/app/offered_files.hpp"

#include <algorithm>
#include <filesystem>

namespace tivra::app {

void OfferedFiles::offer(const std::vector<std::string>& paths) {
  std::lock_guard lock(mutex_);
  for (const auto& path : paths) {
    // The duplicate check is a linear search against waiting paths only. Offering {a, b} and then
    // {b, c} leaves a, b, c waiting, and a path that has already been taken may be offered again.
    if (std::find(waiting_.begin(), waiting_.end(), path) == waiting_.end()) {
      waiting_.push_back(path);
    }
  }
}

std::vector<std::string> OfferedFiles::take() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> taken;
  // Swapping leaves waiting_ empty while the lock is held, so no later offer is lost between
  // reading and clearing.
  taken.swap(waiting_);
  return taken;
}

void add_offered_files_command(bridge::Dispatcher& dispatcher,
                               std::shared_ptr<OfferedFiles> files) {
  dispatcher.add_command(
      "take_offered_files", [files](const bridge::CallArgs&) -> Result<bridge::Job> {
        // The returned job calls take only when it runs, not when the command is accepted.
        return Result<bridge::Job>::success(
            [files] { return bridge::Answer::success(bridge::Json(files->take())); });
      });
}

std::vector<std::string> absolute_paths(const std::vector<std::string>& args,
                                        const std::string& working_folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  for (const auto& arg : args) {
    if (arg.empty()) continue;
    // A relative path joins working_folder and is normalised. For example, "b/../c.mp4" against
    // "/w" gives "/w/c.mp4".
    const fs::path path(arg);
    paths.push_back(
        (path.is_absolute() ? path : fs::path(working_folder) / path).lexically_normal().string());
  }
  return paths;
}

}  // namespace tivra::app
