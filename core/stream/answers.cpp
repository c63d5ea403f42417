/*
 * Builds a file answer's headers: bytes 0 to 99 of a 1000-byte video give Content-Range "bytes
 * 0-99/1000" and type video/mp4.
 */
#include "core/stream/answers.hpp"

#include <string>

namespace tivra::stream {

Headers file_headers(const ByteRange& range, std::uint64_t file_size, bool jpeg) {
  return {
      {"Content-Type", jpeg ? "image/jpeg" : "video/mp4"},
      {"Accept-Ranges", "bytes"},
      {"Content-Range", "bytes " + std::to_string(range.start) + "-" + std::to_string(range.end) +
                            "/" + std::to_string(file_size)},
  };
}

}  // namespace tivra::stream
