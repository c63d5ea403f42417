/*
 * Refuses outputs that are folders or the same file as a source, reads free space, makes the
 * scratch folder and writes kept subtitles under a name no file has yet. Sameness comes from the
 * device and identity that files::file_facts reports, so two names of one file match. Failures are
 * worded from the Windows error of the last call.
 */
#include <windows.h>

#include <cerrno>

#include "core/media/export_plan.hpp"
#include "core/media/export_target.hpp"
#include "core/support/files.hpp"
#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"
#include "core/support/uuid.hpp"
#include "core/support/win32.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

std::optional<std::string> output_refusal(const std::string& output,
                                          const std::vector<ExportClip>& clips) {
  if (output.empty()) return os_error_text(ENOENT);
  const DWORD attributes = ::GetFileAttributesW(win32::wide(output).c_str());
  // Nothing there yet: nothing to lose.
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return os_error_text(EISDIR);
  const auto target = files::file_facts(output, true);
  // When the output's facts cannot be read, nothing is refused.
  if (!target) return std::nullopt;
  for (const auto& clip : clips) {
    if (!takes_part(clip)) continue;
    const auto source = files::file_facts(clip.video_path, true);
    if (source && source->device == target->device && source->identity == target->identity) {
      return std::string(kOutputIsASource);
    }
  }
  return std::nullopt;
}

std::optional<std::uintmax_t> free_bytes(const fs::path& folder) {
  ULARGE_INTEGER available{};
  // The first figure is what the calling user may use, which respects disk quotas, rather than the
  // disk's total free bytes.
  if (!::GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return static_cast<std::uintmax_t>(available.QuadPart);
}

Result<ScratchFolder> ScratchFolder::make_in(const fs::path& folder) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path path = folder / (".tivra-export-" + new_uuid_v4().substr(0, 13));
    if (::CreateDirectoryW(path.c_str(), nullptr)) {
      return Result<ScratchFolder>::success(ScratchFolder(path));
    }
    // ERROR_ALREADY_EXISTS means the random name was taken, so another is tried, up to 16; any
    // other failure stops at once.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return Failure{last_windows_error_text()};
}

Result<fs::path> keep_subtitles(const std::string& text, const fs::path& output) {
  constexpr int kMostNames = 999;
  for (int number = 1; number <= kMostNames; ++number) {
    const fs::path path = kept_subtitles_path(output, number);
    // Never the output itself, should it carry the subtitles' extension.
    if (path == output) continue;
    // CREATE_NEW fails with ERROR_FILE_EXISTS on an existing name, so no file is ever replaced;
    // others may read the file while it is written.
    win32::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      return Failure{last_windows_error_text()};
    }
    std::string error;
    std::size_t done = 0;
    while (done < text.size() && error.empty()) {
      DWORD n = 0;
      // WriteFile takes a 32-bit count, so each call writes at most 1 GiB (1 << 30): a 3 GiB text
      // takes three calls.
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
      if (!::WriteFile(file.get(), text.data() + done, wanted, &n, nullptr)) {
        error = last_windows_error_text();
      }
      // n starts at 0 on each pass, so a failed call that reports nothing adds nothing.
      done += n;
    }
    // The handle is closed first, as the file was opened without delete sharing and the delete
    // below could not remove it while open.
    file.reset();
    if (!error.empty()) {
      ::DeleteFileW(path.c_str());
      return Failure{error};
    }
    return Result<fs::path>::success(path);
  }
  // All 999 names are taken: reported with the system's text for a file that exists.
  return Failure{os_error_text(EEXIST)};
}

}  // namespace tivra::media
