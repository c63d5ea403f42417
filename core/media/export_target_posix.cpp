/*
 * Refuses outputs that are folders or the same file as a source, reads free space, makes the
 * scratch folder and writes kept subtitles under a name no file has yet. Sameness comes from
 * device and inode numbers from stat, which follows links, so any name of the same file matches.
 */
#include "core/media/export_target.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "core/media/deliver.hpp"
#include "core/media/export_plan.hpp"
#include "core/support/os_error.hpp"
#include "core/support/unique_fd.hpp"
#include "core/support/uuid.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

std::optional<std::string> output_refusal(const std::string& output,
                                          const std::vector<ExportClip>& clips) {
  // An empty output has no path and is refused with the system's text for a missing file.
  if (output.empty()) return os_error_text(ENOENT);
  struct stat target {};
  // Nothing there yet: nothing to lose.
  if (::stat(output.c_str(), &target) != 0) return std::nullopt;
  if (S_ISDIR(target.st_mode)) return os_error_text(EISDIR);
  // Only clips that take part are compared, so a zero-length clip from the output's own file does
  // not block the export.
  for (const auto& clip : clips) {
    if (!takes_part(clip)) continue;
    struct stat source {};
    if (::stat(clip.video_path.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
        source.st_ino == target.st_ino) {
      return std::string(kOutputIsASource);
    }
  }
  return std::nullopt;
}

std::optional<std::uintmax_t> free_bytes(const fs::path& folder) {
  struct statvfs disk {};
  if (::statvfs(folder.c_str(), &disk) != 0) return std::nullopt;
  // f_bavail counts the blocks free to unprivileged users, in units of f_frsize: 1,000 blocks of
  // 4,096 bytes give 4,096,000 bytes.
  return static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
}

Result<ScratchFolder> ScratchFolder::make_in(const fs::path& folder) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Thirteen characters of a fresh random UUID make the name; mkdir fails on an existing one, so
    // up to 16 names are tried, and any other error ends the tries at once.
    const fs::path path = folder / (".tivra-export-" + new_uuid_v4().substr(0, 13));
    if (::mkdir(path.c_str(), 0700) == 0)
      return Result<ScratchFolder>::success(ScratchFolder(path));
    if (errno != EEXIST) break;
  }
  return Failure{last_os_error_text()};
}

Result<fs::path> keep_subtitles(const std::string& text, const fs::path& output) {
  constexpr int kMostNames = 999;
  for (int number = 1; number <= kMostNames; ++number) {
    const fs::path path = kept_subtitles_path(output, number);
    // Never the output itself, should it carry the subtitles' extension.
    if (path == output) continue;
    // O_EXCL creates only a new file, so no existing one is ever opened or truncated; the mode
    // 0666 is narrowed by the umask.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd) {
      if (errno == EEXIST) continue;
      return Failure{last_os_error_text()};
    }
    std::size_t done = 0;
    std::string error;
    // A write may take fewer bytes than asked or be interrupted, so the loop goes on from where it
    // stopped until all is written or an error other than EINTR occurs.
    while (done < text.size() && error.empty()) {
      const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
      if (n < 0 && errno != EINTR) error = last_os_error_text();
      if (n > 0) done += static_cast<std::size_t>(n);
    }
    // A failed close counts too, unless a write error came first.
    if (fd.close() != 0 && error.empty()) error = last_os_error_text();
    if (!error.empty()) {
      ::unlink(path.c_str());
      return Failure{error};
    }
    return Result<fs::path>::success(path);
  }
  // All 999 names are taken: reported with the system's text for a file that exists.
  return Failure{os_error_text(EEXIST)};
}

}  // namespace tivra::media
