#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/stream/headers.hpp"

namespace tivra::stream {

// The part of a file one request asks for.
struct ByteRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // inclusive
  unsigned status = 200;  // 206 as soon as any Range header came, whatever its value
  bool satisfiable = true;

  std::uint64_t length() const { return end - start + 1; }
  bool operator==(const ByteRange&) const = default;
};

// An unsigned decimal of at most 64 bits with an optional leading "+"; nothing else.
std::optional<std::uint64_t> read_range_number(std::string_view text);

// The application's own lenient range rules, kept on purpose: do not tighten them to HTTP's.
// Applies every Range header in order (name in any case; a later one overrides what an
// earlier one set) to the whole file, then checks the result against the file size:
//   "bytes=a-b" sets start a and end b; "bytes=a-" only the start; "bytes=-n" the last n
//   bytes ("-0" asks for nothing); an unreadable start reads as 0, an unreadable end as the
//   last byte; a value without the lower-case "bytes=" prefix changes nothing but the status.
// Unsatisfiable: a start at or past the end of the file (every range of an empty file), or
// an end before the start once the end is cut to the last byte.
ByteRange resolve_range(std::uint64_t file_size, const Headers& headers);

}  // namespace tivra::stream
