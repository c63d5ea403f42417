#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/support/events.hpp"

// The video files the application was asked to open (named on its command line, or handed
// over by a later start while it runs), waiting for the video library page to take them
// (`take_offered_files`) and offer them for adding.
namespace tivra::bridge {

class OfferedFiles {
 public:
  explicit OfferedFiles(std::shared_ptr<EventSink> events = nullptr) : events_(std::move(events)) {}

  // Adds `paths` behind the waiting ones; a path already waiting is not added twice. When
  // any was added, tells the page (event_names::kFilesOffered, with the added paths), so that
  // a page that shows the video library takes them at once.
  void offer(const std::vector<std::string>& paths);
  // Answers the waiting paths in the order they were offered and empties the list.
  std::vector<std::string> take();

 private:
  std::shared_ptr<EventSink> events_;
  std::mutex mutex_;
  std::vector<std::string> waiting_;
};

}  // namespace tivra::bridge
