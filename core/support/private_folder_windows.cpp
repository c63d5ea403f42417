#include <windows.h>

#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"
#include "core/support/private_folder.hpp"

namespace tivra {
namespace {

Failure refusal(const std::filesystem::path& folder, const std::string& found) {
  return Failure{"The folder " + path_utf8(folder) + " is not private to this user (" + found +
                 "); it must be a folder itself, not a link to one."};
}

}  // namespace

// The folder inherits the access rules of the folder it is made in; the temporary folder
// Windows gives each user lies in the user's profile, which no other user may enter. What is
// checked here is that the folder is a folder itself: a link (junction or symbolic link) at
// its place could lead anywhere.
Result<void> make_private_folder(const std::filesystem::path& folder) {
  std::error_code ignored;
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ignored);
  if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
    return Failure{last_windows_error_text()};
  }
  const DWORD attributes = ::GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failure{last_windows_error_text()};
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return refusal(folder, "not a folder");
  }
  return Result<void>::success();
}

}  // namespace tivra
