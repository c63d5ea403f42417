/*
 * Work-folder helpers on Windows through the wide-character Win32 calls, so paths keep their
 * UTF-16 names. Each reports last_windows_error_text on failure and an empty string on success.
 */
#include <windows.h>

#include <system_error>

#include "core/media/work_folder.hpp"
#include "core/support/os_error.hpp"
#include "core/support/win32.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

std::string recreate_folder(const fs::path& folder) {
  std::error_code ec;
  // A link (junction or symbolic link) at the folder's place is removed itself, never followed.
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
  // CreateDirectoryW fails when the folder already exists, so the folder is always new; null
  // security attributes give the default ones.
  if (!::CreateDirectoryW(folder.c_str(), nullptr)) return last_windows_error_text();
  return {};
}

std::string write_text_file(const fs::path& path, const std::string& text) {
  // CREATE_ALWAYS creates or truncates the file; FILE_SHARE_READ lets others read it meanwhile but
  // not write.
  win32::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return last_windows_error_text();
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD n = 0;
    // WriteFile takes a DWORD count, so text is written in pieces of at most 1 GiB: a 3 GiB text
    // takes at least three calls.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 30));
    if (!::WriteFile(file.get(), text.data() + done, wanted, &n, nullptr)) {
      return last_windows_error_text();
    }
    done += n;
  }
  // Closing explicitly lets a failed close be reported as an error.
  if (!::CloseHandle(file.release())) return last_windows_error_text();
  return {};
}

}  // namespace tivra::media
