#include "core/media/deliver.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "core/support/os_error.hpp"
#include "core/support/unique_fd.hpp"
#include "core/support/uuid.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

// The path whose file is to be replaced: a link is followed to the file it leads to.
fs::path final_target(const fs::path& to) {
  std::error_code ec;
  if (!fs::is_symlink(to, ec)) return to;
  fs::path resolved = fs::weakly_canonical(to, ec);
  return ec ? to : resolved;
}

Failure os_failure() {
  return Failure{last_os_error_text()};
}

// Writes all of `bytes`, going on after interruptions.
Result<void> write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_failure();
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return Result<void>::success();
}

// A new, empty file with a name of its own in `folder`; answers its path too.
UniqueFd create_temporary(const fs::path& folder, fs::path& path) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    // A short hidden name: the target's own name may already be as long as names can be.
    path = folder / (".tivra-" + new_uuid_v4().substr(0, 13) + ".part");
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd || errno != EEXIST) return fd;
  }
  return UniqueFd();
}

// Makes the folder's new entry last through a crash; a folder that cannot be flushed still
// holds the file.
void flush_folder(const fs::path& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

Result<void> deliver(const fs::path& to, const FileWriter& write) {
  const fs::path target = final_target(to);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path temporary;
  UniqueFd fd = create_temporary(folder, temporary);
  if (!fd) return os_failure();

  std::string error;
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      ::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
    error = last_os_error_text();
  }
  if (error.empty()) {
    if (const Result<void> written = write(fd.get()); !written.ok()) error = written.error();
  }
  if (error.empty() && ::fsync(fd.get()) != 0) error = last_os_error_text();
  if (fd.close() != 0 && error.empty()) error = last_os_error_text();
  if (error.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = last_os_error_text();
  }
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return Failure{error};
  }
  flush_folder(folder);
  return Result<void>::success();
}

Result<void> deliver_copy(const fs::path& from, const fs::path& to) {
  UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in) return os_failure();
  struct stat source {};
  struct stat target {};
  if (::fstat(in.get(), &source) != 0) return os_failure();
  if (::stat(to.c_str(), &target) == 0 && source.st_dev == target.st_dev &&
      source.st_ino == target.st_ino) {
    return Failure{os_error_text(EINVAL)};
  }
  return deliver(to, [&](int out) -> Result<void> {
    std::vector<char> buffer(1 << 20);
    for (;;) {
      const ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
      if (n == 0) return Result<void>::success();
      if (n < 0) {
        if (errno == EINTR) continue;
        return os_failure();
      }
      if (auto written = write_all(out, buffer.data(), static_cast<std::size_t>(n));
          !written.ok()) {
        return written;
      }
    }
  });
}

fs::path delivery_target(const fs::path& to) {
  return final_target(to);
}

Result<void> deliver_made(const fs::path& made, const fs::path& to) {
  const fs::path target = final_target(to);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  {
    UniqueFd fd(::open(made.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return os_failure();
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        ::fchmod(fd.get(), existing.st_mode & 07777) != 0) {
      return os_failure();
    }
    if (::fsync(fd.get()) != 0) return os_failure();
  }
  if (::rename(made.c_str(), target.c_str()) != 0) {
    // Made on another disk after all: copied whole instead.
    if (errno == EXDEV) return deliver_copy(made, to);
    return os_failure();
  }
  flush_folder(folder);
  return Result<void>::success();
}

Result<void> deliver_text(const std::string& text, const fs::path& to) {
  return deliver(to, [&](int out) { return write_all(out, text.data(), text.size()); });
}

}  // namespace tivra::media
