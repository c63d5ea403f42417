/*
 * File helpers for work folders on POSIX: recreating a folder, creating a new private one, writing
 * a text file and copying one file over another. Each returns the operating system's error text,
 * or an empty string on success, instead of throwing.
 */
#include "core/media/work_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "core/support/os_error.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

std::string recreate_folder(const fs::path& folder) {
  std::error_code ec;
  // A symbolic link at the folder's place is removed itself, never followed.
  fs::remove_all(folder, ec);
  if (ec) return os_error_text(ec);
  return create_new_folder(folder);
}

std::string create_new_folder(const fs::path& folder) {
  std::error_code ec;
  if (folder.has_parent_path()) {
    // Only the parents are created this way; the folder itself goes through mkdir, which fails
    // with EEXIST if it is already there.
    fs::create_directories(folder.parent_path(), ec);
    if (ec) return os_error_text(ec);
  }
  // Mode 0700, narrowed further by the umask, leaves the folder to its owner alone.
  if (::mkdir(folder.c_str(), 0700) != 0) return last_os_error_text();
  return {};
}

std::string write_text_file(const fs::path& path, const std::string& text) {
  // O_CLOEXEC keeps the descriptor out of child processes started later.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return last_os_error_text();
  std::size_t done = 0;
  while (done < text.size()) {
    // write may store fewer bytes than asked, so the loop resumes at `done`; an interrupted call
    // is simply retried.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The error text is taken before close, which could change errno.
      const std::string error = last_os_error_text();
      ::close(fd);
      return error;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return last_os_error_text();
  return {};
}

std::string copy_over(const fs::path& from, const fs::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return last_os_error_text();
  // Not truncated yet: copying a file onto itself must not empty it first.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (out < 0) {
    const std::string error = last_os_error_text();
    ::close(in);
    return error;
  }
  std::string error;
  struct stat a;
  struct stat b;
  // Device and inode identify the file itself, so the same file reached through another path or a
  // hard link is caught and refused with EINVAL before anything is truncated.
  if (::fstat(in, &a) != 0 || ::fstat(out, &b) != 0) {
    error = last_os_error_text();
  } else if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
    error = os_error_text(EINVAL);
  } else if (::ftruncate(out, 0) != 0) {
    error = last_os_error_text();
  }
  // Copies in 1 MiB blocks; a read of 0 ends the copy at end of file.
  std::vector<char> buffer(1 << 20);
  while (error.empty()) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno != EINTR) error = last_os_error_text();
      continue;
    }
    // Inner loop writes the whole block, resuming after short writes and retrying on EINTR.
    for (ssize_t done = 0; done < n && error.empty();) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno != EINTR) error = last_os_error_text();
        continue;
      }
      done += w;
    }
  }
  ::close(in);
  // A failed close of the target is reported only when nothing failed before, since delayed write
  // errors can surface there.
  if (::close(out) != 0 && error.empty()) error = last_os_error_text();
  return error;
}

}  // namespace tivra::media
