/*
 * POSIX file work for the file helpers: an exclusive create that accepts an existing file,
 * stat-based facts, and a read-only handle opened only when the path still names the regular file
 * that file_facts saw. ReadOnlyFile keeps its descriptor in Handle, so the header needs no
 * platform types, and reads name their offset through pread.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/support/files.hpp"
#include "core/support/os_error.hpp"
#include "core/support/unique_fd.hpp"

namespace tivra::files {

Result<void> create_if_missing(const std::filesystem::path& path) {
  // O_EXCL makes the call fail with EEXIST rather than open an existing file, so that case counts
  // as success and the file is left as it was.
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd || errno == EEXIST) return Result<void>::success();
  return Failure{last_os_error_text()};
}

namespace {

FileFacts facts_of(const struct stat& st) {
  FileFacts facts;
  facts.regular = S_ISREG(st.st_mode);
  facts.size = static_cast<std::uint64_t>(st.st_size);
  facts.device = static_cast<std::uint64_t>(st.st_dev);
  // Device and inode number together tell one file from another; open_same compares both.
  facts.identity = static_cast<std::uint64_t>(st.st_ino);
  return facts;
}

}  // namespace

std::optional<FileFacts> file_facts(const std::string& path, bool follow_links) {
  struct stat st {};
  // lstat describes a link itself, whose mode is not S_ISREG, so a link is never regular here.
  const int found = follow_links ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  if (found != 0) return std::nullopt;
  return facts_of(st);
}

struct ReadOnlyFile::Handle {
  UniqueFd fd;
};

ReadOnlyFile::ReadOnlyFile(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&&) noexcept = default;
ReadOnlyFile::~ReadOnlyFile() = default;

std::optional<ReadOnlyFile> ReadOnlyFile::open_same(const std::string& path, const FileFacts& seen,
                                                    bool follow_links) {
  // O_NONBLOCK keeps open from waiting when a FIFO stands at the path; O_NOFOLLOW makes open fail
  // when the path's last component is a symbolic link.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow_links ? 0 : O_NOFOLLOW);
  UniqueFd fd(::open(path.c_str(), flags));
  struct stat st {};
  // fstat on the opened descriptor, so the check is about exactly what was opened, not whatever
  // the path names afterwards.
  if (!fd || ::fstat(fd.get(), &st) != 0) return std::nullopt;
  const FileFacts now = facts_of(st);
  // Size is not compared: a file that grew or shrank since file_facts is still the same file.
  if (!now.regular || now.device != seen.device || now.identity != seen.identity) {
    return std::nullopt;
  }
  auto handle = std::make_unique<Handle>();
  handle->fd = std::move(fd);
  return ReadOnlyFile(std::move(handle));
}

bool ReadOnlyFile::can_start_at(std::uint64_t offset) const {
  // The seek only tests the offset; read_at uses pread, which leaves the file position alone.
  return ::lseek(handle_->fd.get(), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::int64_t ReadOnlyFile::read_at(std::uint64_t offset, char* buffer, std::size_t size) const {
  for (;;) {
    const ssize_t n = ::pread(handle_->fd.get(), buffer, size, static_cast<off_t>(offset));
    if (n >= 0) return n;
    // A read interrupted by a signal is tried again; any other error answers -1.
    if (errno != EINTR) return -1;
  }
}

}  // namespace tivra::files
