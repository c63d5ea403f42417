#pragma once
#include <cstdint>
#include <string>

#include "core/support/result.hpp"

namespace tivra::media {

// One version of a file: what changes when the file is replaced or written to.
struct FileVersion {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch

  bool operator==(const FileVersion&) const = default;
};

// The version of the regular file at `path` (links followed), or the system's error text;
// a folder or a device answers "Not a file.".
Result<FileVersion> file_version(const std::string& path);

}  // namespace tivra::media
