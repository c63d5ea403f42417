#include <windows.h>

#include "core/support/files.hpp"
#include "core/support/os_error.hpp"
#include "core/support/win32.hpp"

namespace tivra::files {
namespace {

// Other programs may read, write, rename and delete a file while it is open here: a video
// being served stays usable by every other program, as on Linux.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens `path` for `access` (0: only to look at it). A folder opens too, so it can be told
// apart; a link (reparse point) at the path itself is opened as what it is unless followed.
win32::UniqueHandle open_existing(const std::string& path, DWORD access, bool follow_links) {
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (follow_links ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return win32::UniqueHandle(::CreateFileW(win32::wide(path).c_str(), access, kShareAll, nullptr,
                                           OPEN_EXISTING, flags, nullptr));
}

std::optional<FileFacts> facts_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle, &info)) return std::nullopt;
  FileFacts facts;
  facts.regular = ::GetFileType(handle) == FILE_TYPE_DISK &&
                  !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY |
                                             FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
  facts.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  facts.device = info.dwVolumeSerialNumber;
  facts.identity = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return facts;
}

}  // namespace

Result<void> create_if_missing(const std::filesystem::path& path) {
  win32::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file || ::GetLastError() == ERROR_FILE_EXISTS) return Result<void>::success();
  return Failure{last_windows_error_text()};
}

std::optional<FileFacts> file_facts(const std::string& path, bool follow_links) {
  const win32::UniqueHandle file = open_existing(path, 0, follow_links);
  if (!file) return std::nullopt;
  return facts_of(file.get());
}

struct ReadOnlyFile::Handle {
  win32::UniqueHandle file;
};

ReadOnlyFile::ReadOnlyFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile::~ReadOnlyFile() = default;

std::optional<ReadOnlyFile> ReadOnlyFile::open_same(const std::string& path, const FileFacts& seen,
                                                    bool follow_links) {
  win32::UniqueHandle file = open_existing(path, GENERIC_READ, follow_links);
  if (!file) return std::nullopt;
  const auto now = facts_of(file.get());
  if (!now || !now->regular || now->device != seen.device || now->identity != seen.identity) {
    return std::nullopt;
  }
  auto handle = std::make_unique<Handle>();
  handle->file = std::move(file);
  return ReadOnlyFile(std::move(handle));
}

bool ReadOnlyFile::can_start_at(std::uint64_t offset) const {
  return offset <= static_cast<std::uint64_t>(INT64_MAX);
}

// Each read names its own offset, so threads reading one file never disturb each other.
std::int64_t ReadOnlyFile::read_at(std::uint64_t offset, char* buffer, std::size_t size) const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  DWORD read = 0;
  if (::ReadFile(handle_->file.get(), buffer, wanted, &read, &at)) return read;
  return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

}  // namespace tivra::files
