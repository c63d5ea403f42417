/*
 * Work-folder helpers on POSIX that report the operating system's error text, empty on success.
 * Folders are made with owner-only permissions and must not exist beforehand; text files are
 * created or truncated and written in full.
 */
#include "core/media/work_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/support/os_error.hpp"
#include "core/support/unique_fd.hpp"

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
    fs::create_directories(folder.parent_path(), ec);
    if (ec) return os_error_text(ec);
  }
  // mkdir fails when the folder exists, which keeps the folder new; mode 0700 leaves it to its
  // owner.
  if (::mkdir(folder.c_str(), 0700) != 0) return last_os_error_text();
  return {};
}

std::string write_text_file(const fs::path& path, const std::string& text) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd) return last_os_error_text();
  std::size_t done = 0;
  // Short writes resume at `done`, and EINTR retries the same call.
  while (done < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_os_error_text();
    }
    done += static_cast<std::size_t>(n);
  }
  // Closing is checked because write errors can first show up at close.
  if (fd.close() != 0) return last_os_error_text();
  return {};
}

}  // namespace tivra::media
