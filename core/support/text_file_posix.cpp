#include "core/support/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/support/os_error.hpp"
#include "core/support/percent.hpp"
#include "core/support/unique_fd.hpp"
#include "core/support/uuid.hpp"

namespace tivra {
namespace {

std::string size_text(std::size_t bytes) {
  if (bytes % (1024u * 1024u) == 0) return std::to_string(bytes / (1024u * 1024u)) + " MB";
  return std::to_string(bytes) + " bytes";
}

Failure os_failure(const std::string& what, const std::string& path) {
  return Failure{what + " " + path + ": " + last_os_error_text()};
}

// Writes every byte, resuming after interruptions and short writes.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Result<std::string> read_text_file(const std::string& path, std::size_t max_bytes) {
  // Non-blocking, so that a named pipe cannot hold the caller until someone writes to it.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return os_failure("Could not open", path);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return os_failure("Could not read", path);
  if (!S_ISREG(st.st_mode)) return Failure{"Not a file that can be read: " + path};
  const std::string too_large =
      "The file is larger than " + size_text(max_bytes) + " and cannot be read: " + path;
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) return Failure{too_large};

  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_failure("Could not read", path);
    }
    if (n == 0) break;
    // The file may have grown since it was measured.
    if (text.size() + static_cast<std::size_t>(n) > max_bytes) return Failure{too_large};
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (!is_valid_utf8(text)) return Failure{"The file is not UTF-8 text: " + path};
  return Result<std::string>::success(std::move(text));
}

namespace {
// Writes as write_text_file describes; the new file's mode is `mode` when given, else the old
// file's.
Result<void> replace_text_file(const std::string& path, std::string_view text,
                               std::optional<mode_t> mode) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  if (!target.has_filename()) return Failure{"Not a file name: " + path};
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Failure{"A folder has this name: " + path};

  // Hidden, next to the target, so that the rename stays on one file system.
  const std::string temp =
      (target.parent_path() / ("." + target.filename().string() + "." + new_uuid_v4() + ".tmp"))
          .string();
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                     mode ? *mode : 0666));
  if (!fd) return os_failure("Could not write", path);
  auto fail = [&](const std::string& what) -> Result<void> {
    Failure failure = os_failure(what, path);
    fd.reset();
    ::unlink(temp.c_str());
    return failure;
  };
  if (mode) {
    // The process's umask cannot widen it, but may have narrowed it.
    if (::fchmod(fd.get(), *mode) != 0) return fail("Could not write");
  } else if (exists && S_ISREG(existing.st_mode)) {
    // Best effort: a file owned by someone else may refuse the change.
    (void)::fchmod(fd.get(), existing.st_mode & 07777);
  }
  if (!write_all(fd.get(), text)) return fail("Could not write");
  if (::fsync(fd.get()) != 0) return fail("Could not write");
  if (fd.close() != 0) return fail("Could not write");
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("Could not replace");
  // Make the rename itself last: flush the folder's entry too.
  UniqueFd folder(::open(target.parent_path().empty() ? "." : target.parent_path().c_str(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) (void)::fsync(folder.get());
  return Result<void>::success();
}

}  // namespace

Result<void> write_text_file(const std::string& path, std::string_view text) {
  return replace_text_file(path, text, std::nullopt);
}

Result<void> write_private_text_file(const std::string& path, std::string_view text) {
  return replace_text_file(path, text, 0600);
}

}  // namespace tivra
