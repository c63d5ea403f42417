#include "core/support/private_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/support/os_error.hpp"
#include "core/support/unique_fd.hpp"

namespace tivra {
namespace {

Failure refusal(const std::filesystem::path& folder, const std::string& found) {
  return Failure{"The folder " + folder.string() + " is not private to this user (" + found +
                 "); it must be a folder owned by this user with mode 0700."};
}

std::string mode_text(mode_t mode) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
  return buf;
}

}  // namespace

Result<void> make_private_folder(const std::filesystem::path& folder) {
  // A temporary folder that does not exist yet is made, as the work folders always were.
  std::error_code ignored;
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ignored);
  const bool created = ::mkdir(folder.c_str(), 0700) == 0;
  if (!created && errno != EEXIST) return Failure{last_os_error_text()};
  // Checked through the opened folder, never through a link at its place.
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    if (errno == ELOOP || errno == ENOTDIR) return refusal(folder, "not a folder");
    return Failure{last_os_error_text()};
  }
  // A folder just made gets exactly 0700 whatever the umask took away.
  if (created && ::fchmod(fd.get(), 0700) != 0) return Failure{last_os_error_text()};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failure{last_os_error_text()};
  if (st.st_uid != ::geteuid()) {
    return refusal(folder,
                   "owner " + std::to_string(st.st_uid) + ", mode " + mode_text(st.st_mode));
  }
  if ((st.st_mode & 07777) != 0700) return refusal(folder, "mode " + mode_text(st.st_mode));
  return Result<void>::success();
}

}  // namespace tivra
