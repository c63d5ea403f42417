/*
 * Reads the file's size and modification time through stat, which follows links, and turns away
 * anything that is not a regular file.
 */
#include "core/media/file_version.hpp"

#include <sys/stat.h>

#include <cerrno>

#include "core/support/os_error.hpp"

namespace tivra::media {

Result<FileVersion> file_version(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Failure{os_error_text(errno)};
  if (!S_ISREG(st.st_mode)) return Failure{"Not a file."};
  FileVersion version;
  version.size = static_cast<std::uint64_t>(st.st_size);
  // Whole seconds times 10^9 plus the nanosecond part; for example, 2 s and 5 ns gives 2000000005.
  version.modified_ns =
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return Result<FileVersion>::success(version);
}

}  // namespace tivra::media
