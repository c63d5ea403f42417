#pragma once
#include <functional>
#include <mutex>

// The main window as the commands reach it. A front that has a window hands over how to close
// it for good: without asking the page again (the page has asked its own questions and
// finished its work). A front without a window (the development server) hands over nothing.
namespace tivra::bridge {

class WindowCloser {
 public:
  // `close` runs on the thread of the call that asks; it must hand the work to the window's
  // own thread itself.
  void set(std::function<void()> close);
  // Asks the window to close; false when there is none to close.
  bool close();

 private:
  std::mutex mutex_;
  std::function<void()> close_;
};

}  // namespace tivra::bridge
