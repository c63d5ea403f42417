#pragma once
#include <string>
#include <string_view>

namespace tivra::stream {

// What a request target names.
struct DecodedTarget {
  enum class Outcome {
    kPath,         // `path` holds the decoded file path
    kNotStream,    // the target does not begin with "/video?path=": 404 "Not found"
    kInvalidPath,  // the decoded bytes are not UTF-8: 400 "Invalid path"
  };
  Outcome outcome = Outcome::kNotStream;
  std::string path;
};

// Reads a raw request target such as "/video?path=%2Fv%2Fa.mp4". The prefix must stand at
// the very first character (case matters); repetitions of it right after it are dropped;
// the rest is percent-decoded leniently ("%" without two hex digits stays, "+" stays "+").
// A target holding a raw NUL byte anywhere is an invalid path.
DecodedTarget decode_target(std::string_view target);

}  // namespace tivra::stream
