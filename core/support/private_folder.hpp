#pragma once
#include <filesystem>
#include <string>

#include "core/support/result.hpp"

namespace tivra {

// Makes sure `folder` is a folder that only this user can enter: creates it with mode 0700
// when nothing is there (its parent must exist); an existing one must be a folder itself (not
// a link to one), owned by this user, with mode 0700. Anything else is refused, because
// whoever owns or can write to it could swap the files inside; the failure says why.
Result<void> make_private_folder(const std::filesystem::path& folder);

// This user's private folder for temporary work (platform::user_temp_dir()), made or checked
// by make_private_folder. Every folder the application makes for its own work under the
// system's temporary space lives inside it.
Result<std::filesystem::path> private_temp_folder();

}  // namespace tivra
