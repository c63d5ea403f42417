/*
 * Reads the size and the last-write time with GetFileAttributesExW, using the wide form of the
 * UTF-8 path, and turns away folders and devices.
 */
#include <windows.h>

#include "core/media/file_version.hpp"
#include "core/support/os_error.hpp"
#include "core/support/win32.hpp"

namespace tivra::media {

Result<FileVersion> file_version(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(win32::wide(path).c_str(), GetFileExInfoStandard, &data)) {
    return Failure{last_windows_error_text()};
  }
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    return Failure{"Not a file."};
  }
  // File times count 100 ns steps from 1601-01-01.
  constexpr std::int64_t kFrom1601To1970 = 116'444'736'000'000'000;
  // Joins the two 32-bit halves into one count of 100 ns ticks.
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
      data.ftLastWriteTime.dwLowDateTime);
  FileVersion version;
  // The size, too, comes in two 32-bit halves.
  version.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  // Subtracting the offset moves the origin to 1970, and multiplying by 100 turns ticks into
  // nanoseconds.
  version.modified_ns = (ticks - kFrom1601To1970) * 100;
  return Result<FileVersion>::success(version);
}

}  // namespace tivra::media
