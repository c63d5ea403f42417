/*
 * Replaces a file on Windows by writing a temporary file beside its target, flushing it to the
 * disk and moving it over the target in one call, so a failed write leaves the target untouched.
 * deliver does the writing through the caller's FileWriter, and deliver_copy and deliver_text are
 * writers built on it. deliver_made skips the temporary file, moves a finished file directly, and
 * falls back to a copy across disks. A link at the target is resolved first, so the file it leads
 * to is the one replaced.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "core/media/deliver.hpp"
#include "core/support/files.hpp"
#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"
#include "core/support/uuid.hpp"
#include "core/support/win32.hpp"

// The writer fills the new file through a C run-time descriptor, as on other systems; the
// replacing itself is Windows' own: MoveFileExW with REPLACE_EXISTING and WRITE_THROUGH.
// Windows keeps no permission bits: the file takes the access rules of its folder.
namespace tivra::media {
namespace fs = std::filesystem;

namespace {

fs::path final_target(const fs::path& to) {
  std::error_code ec;
  if (!fs::is_symlink(to, ec)) return to;
  fs::path resolved = fs::weakly_canonical(to, ec);
  return ec ? to : resolved;
}

Result<void> write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    // _write takes an unsigned count and answers an int, so a large buffer goes out in pieces of
    // at most 1 GiB: 3 GiB takes three calls.
    const unsigned wanted = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
    const int n = ::_write(fd, bytes, wanted);
    if (n < 0) return Failure{last_os_error_text()};
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return Result<void>::success();
}

// A new, empty file with a name of its own in `folder`, not passed on to any child.
int create_temporary(const fs::path& folder, fs::path& path) {
  // Only a name already taken is tried again, up to 16 times; any other failure, or the 16th
  // clash, returns -1 with errno as the last open left it.
  for (int attempt = 0; attempt < 16; ++attempt) {
    path = folder / (".tivra-" + new_uuid_v4().substr(0, 13) + ".part");
    const int fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool replace(const fs::path& from, const fs::path& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

Result<void> deliver(const fs::path& to, const FileWriter& write) {
  const fs::path target = final_target(to);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path temporary;
  const int fd = create_temporary(folder, temporary);
  if (fd < 0) return Failure{last_os_error_text()};

  std::string error;
  if (const Result<void> written = write(fd); !written.ok()) error = written.error();
  // _commit pushes the written bytes to the disk before the move; the descriptor is closed even
  // after a failure, and its close error is kept only when nothing failed first.
  if (error.empty() && ::_commit(fd) != 0) error = last_os_error_text();
  if (::_close(fd) != 0 && error.empty()) error = last_os_error_text();
  if (error.empty() && !replace(temporary, target)) error = last_windows_error_text();
  if (!error.empty()) {
    ::DeleteFileW(temporary.c_str());
    return Failure{error};
  }
  return Result<void>::success();
}

Result<void> deliver_copy(const fs::path& from, const fs::path& to) {
  win32::UniqueHandle in(::CreateFileW(from.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!in) return Failure{last_windows_error_text()};
  // The same file under two names is recognised by device and identity and refused; when either
  // file's facts cannot be read, the copy goes ahead.
  const auto source = files::file_facts(path_utf8(from), true);
  const auto target = files::file_facts(path_utf8(to), true);
  if (source && target && source->device == target->device &&
      source->identity == target->identity) {
    return Failure{os_error_text(EINVAL)};
  }
  return deliver(to, [&](int out) -> Result<void> {
    // Reads 1 MiB at a time until ReadFile reports 0 bytes, the end of the file.
    std::vector<char> buffer(1 << 20);
    for (;;) {
      DWORD n = 0;
      if (!::ReadFile(in.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) {
        return Failure{last_windows_error_text()};
      }
      if (n == 0) return Result<void>::success();
      if (auto written = write_all(out, buffer.data(), n); !written.ok()) return written;
    }
  });
}

fs::path delivery_target(const fs::path& to) {
  return final_target(to);
}

Result<void> deliver_made(const fs::path& made, const fs::path& to) {
  const fs::path target = final_target(to);
  {
    // Write access is asked for because FlushFileBuffers needs it; the handle closes at the end of
    // the block, before the move.
    win32::UniqueHandle file(::CreateFileW(made.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    if (!file || !::FlushFileBuffers(file.get())) return Failure{last_windows_error_text()};
  }
  if (!replace(made, target)) {
    // Made on another disk after all: copied whole instead.
    if (::GetLastError() == ERROR_NOT_SAME_DEVICE) return deliver_copy(made, to);
    return Failure{last_windows_error_text()};
  }
  return Result<void>::success();
}

Result<void> deliver_text(const std::string& text, const fs::path& to) {
  return deliver(to, [&](int out) { return write_all(out, text.data(), text.size()); });
}

}  // namespace tivra::media
