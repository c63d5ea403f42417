#pragma once
#include <cstdint>
#include <string_view>

#include "core/stream/byte_range.hpp"
#include "core/stream/headers.hpp"

namespace tivra::stream {

// A plain-text error answer; the library adds Content-Length.
struct TextAnswer {
  unsigned status;
  std::string_view body;
};

inline constexpr std::string_view kTextType = "text/plain; charset=UTF-8";

inline constexpr TextAnswer kNotFound{404, "Not found"};
inline constexpr TextAnswer kInvalidPath{400, "Invalid path"};
inline constexpr TextAnswer kFileNotFound{404, "File not found"};
inline constexpr TextAnswer kRangeNotSatisfiable{416, "Range not satisfiable"};
inline constexpr TextAnswer kCannotOpen{500, "Cannot open file"};
inline constexpr TextAnswer kSeekError{500, "Seek error"};
inline constexpr TextAnswer kForbidden{403, "Forbidden"};

// The headers of a served file or part of it, besides Content-Length (which the library
// derives from the body length): every video is labelled video/mp4, whatever its container;
// a picture of the application's own (a poster) is labelled image/jpeg.
Headers file_headers(const ByteRange& range, std::uint64_t file_size, bool jpeg = false);

}  // namespace tivra::stream
