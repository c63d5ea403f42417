/*
 * Reads and writes whole UTF-8 text files through Win32 calls, with paths converted to UTF-16 at
 * each call. Reading accepts only an ordinary disk file and holds it to a byte limit both before
 * and during the read. It then checks that the bytes are valid UTF-8. Writing fills a hidden
 * temporary file beside the target, flushes and closes it, then moves it over the target.
 */
#include <windows.h>

#include <cstdint>
#include <filesystem>

#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"
#include "core/support/percent.hpp"
#include "core/support/text_file.hpp"
#include "core/support/uuid.hpp"
#include "core/support/win32.hpp"

namespace tivra {
namespace {

using win32::UniqueHandle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whole mebibytes print as MB: 8388608 gives "8 MB", while 1000 gives "1000 bytes".
std::string size_text(std::size_t bytes) {
  if (bytes % (1024u * 1024u) == 0) return std::to_string(bytes / (1024u * 1024u)) + " MB";
  return std::to_string(bytes) + " bytes";
}

// Reads the thread's last Windows error, so it must be called before any other call can overwrite
// that error.
Failure os_failure(const std::string& what, const std::string& path) {
  return Failure{what + " " + path + ": " + last_windows_error_text()};
}

// WriteFile takes a DWORD count, so each call asks for at most 1 GiB. The loop drops the bytes
// reported written until none remain.
bool write_all(HANDLE file, std::string_view text) {
  while (!text.empty()) {
    DWORD n = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
    if (!::WriteFile(file, text.data(), wanted, &n, nullptr)) return false;
    text.remove_prefix(n);
  }
  return true;
}

}  // namespace

Result<std::string> read_text_file(const std::string& path, std::size_t max_bytes) {
  // A folder opens too (to be refused by name); others may go on using the file.
  UniqueHandle file(::CreateFileW(win32::wide(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file) return os_failure("Could not open", path);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info)) return os_failure("Could not read", path);
  if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) {
    return Failure{"Not a file that can be read: " + path};
  }
  // The 64-bit size is built from its two halves: high 1 and low 16 give 4294967312.
  const std::uint64_t size =
      (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  const std::string too_large =
      "The file is larger than " + size_text(max_bytes) + " and cannot be read: " + path;
  if (size > max_bytes) return Failure{too_large};

  std::string text;
  // The size is at most max_bytes here, so the cast cannot truncate.
  text.reserve(static_cast<std::size_t>(size));
  char buffer[64 * 1024];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      return os_failure("Could not read", path);
    }
    // A successful read of zero bytes marks the end of the file.
    if (n == 0) break;
    // The file may have grown since it was measured.
    if (text.size() + n > max_bytes) return Failure{too_large};
    text.append(buffer, n);
  }
  if (!is_valid_utf8(text)) return Failure{"The file is not UTF-8 text: " + path};
  return Result<std::string>::success(std::move(text));
}

Result<void> write_text_file(const std::string& path, std::string_view text) {
  namespace fs = std::filesystem;
  const fs::path target = utf8_path(path);
  if (!target.has_filename()) return Failure{"Not a file name: " + path};
  const DWORD existing = ::GetFileAttributesW(target.c_str());
  if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY)) {
    return Failure{"A folder has this name: " + path};
  }

  // Hidden, next to the target, so that the move stays on one volume.
  const fs::path temp = target.parent_path() / utf8_path("." + path_utf8(target.filename()) + "." +
                                                         new_uuid_v4() + ".tmp");
  UniqueHandle file(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_HIDDEN, nullptr));
  if (!file) return os_failure("Could not write", path);
  // The failure is built first because closing and deleting would replace the last error. The
  // handle is closed before deleting because it was opened with no sharing.
  auto fail = [&](const std::string& what) -> Result<void> {
    Failure failure = os_failure(what, path);
    file.reset();
    ::DeleteFileW(temp.c_str());
    return failure;
  };
  if (!write_all(file.get(), text)) return fail("Could not write");
  // Flushed so the data is on disk before the move makes it the target.
  if (!::FlushFileBuffers(file.get())) return fail("Could not write");
  file.reset();
  // The replaced file's own attributes (read-only aside) carry over; a new file has none.
  const DWORD kept = existing == INVALID_FILE_ATTRIBUTES ? 0 : existing & ~FILE_ATTRIBUTE_READONLY;
  ::SetFileAttributesW(temp.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
  if (!::MoveFileExW(temp.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail("Could not replace");
  }
  return Result<void>::success();
}

Result<void> write_private_text_file(const std::string& path, std::string_view text) {
  return write_text_file(path, text);
}

}  // namespace tivra
