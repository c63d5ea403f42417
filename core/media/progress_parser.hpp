#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tivra::media {

// One block of FFmpeg's "-progress" output: key=value lines closed by "progress=continue"
// or "progress=end".
struct ProgressBlock {
  // How far the output has got, in microseconds; none while FFmpeg reports "N/A".
  std::optional<std::int64_t> out_time_us;
  bool end = false;  // the last block of the run
};

// Reads FFmpeg's "-progress" output as it arrives, in pieces of any size (a line may be cut
// anywhere), and hands out each completed block.
class ProgressParser {
 public:
  // Feeds the next piece; calls `on_block` for every block the piece completes.
  template <typename OnBlock>
  void feed(std::string_view piece, OnBlock&& on_block) {
    for (char c : piece) {
      if (c != '\n') {
        // A runaway line (not FFmpeg's output) is cut rather than grown without end.
        if (line_.size() < kMaxLine) line_.push_back(c);
        continue;
      }
      if (auto block = take_line()) on_block(*block);
    }
  }

 private:
  static constexpr std::size_t kMaxLine = 4096;
  // Reads the gathered line; answers the block when the line closes one.
  std::optional<ProgressBlock> take_line();

  std::string line_;
  ProgressBlock current_;
};

// "00:01:02.500000" -> 62500000; none for "N/A" or anything else that is not such a time.
std::optional<std::int64_t> parse_progress_time(std::string_view text);

}  // namespace tivra::media
