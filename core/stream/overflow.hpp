#pragma once
#include <microhttpd.h>

#include <condition_variable>
#include <mutex>

namespace tivra::stream {

// Counts the server's open connections and, while they are at the server's limit (when the
// HTTP library stops taking new ones, which would then wait in the listen queue until an old
// one goes), takes each new connection itself, answers it 503 and closes it at once. Runs a
// thread of its own that sleeps until the limit is reached; lives as long as the process.
class Overflow {
 public:
  // `listener` is the server's non-blocking listening socket.
  Overflow(MHD_socket listener, unsigned limit);
  Overflow(const Overflow&) = delete;
  Overflow& operator=(const Overflow&) = delete;

  // Called by the library as connections come and go.
  void opened();
  void closed();

 private:
  void run();
  bool at_limit();

  const MHD_socket listener_;
  const unsigned limit_;
  std::mutex mutex_;
  std::condition_variable reached_;
  unsigned open_ = 0;
};

}  // namespace tivra::stream
