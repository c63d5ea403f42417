#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/bridge/dispatcher.hpp"

// The video files the application was asked to open (named on its command line, or handed
// over by a later start while it runs), waiting for the video library page to take them and
// offer them for adding.
namespace tivra::app {

class OfferedFiles {
 public:
  // Adds `paths` behind the waiting ones; a path already waiting is not added twice.
  void offer(const std::vector<std::string>& paths);
  // Answers the waiting paths in the order they were offered and empties the list.
  std::vector<std::string> take();

 private:
  std::mutex mutex_;
  std::vector<std::string> waiting_;
};

// Adds the command `take_offered_files` (no arguments), which answers the waiting paths as an
// array of texts and empties the list.
void add_offered_files_command(bridge::Dispatcher& dispatcher, std::shared_ptr<OfferedFiles> files);

// Makes command-line file arguments absolute against `working_folder` (the folder of the
// process that was started with them, which a later start hands over to the running one).
// Empty arguments are dropped; the paths are not checked against the disk.
std::vector<std::string> absolute_paths(const std::vector<std::string>& args,
                                        const std::string& working_folder);

}  // namespace tivra::app
