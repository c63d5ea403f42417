/*
 * Makes or checks this user's private temporary folder. It answers the folder's path, or
 * make_private_folder's failure text unchanged.
 */
#include "core/support/private_folder.hpp"

#include "core/support/platform.hpp"

namespace tivra {

Result<std::filesystem::path> private_temp_folder() {
  std::filesystem::path folder = platform::user_temp_dir();
  if (auto made = make_private_folder(folder); !made.ok()) return Failure{made.error()};
  return Result<std::filesystem::path>::success(std::move(folder));
}

}  // namespace tivra
