#pragma once
#include <filesystem>
#include <string>

namespace tivra::media {

// Deletes whatever is at `folder` and creates it anew and empty (parents as needed). The
// folder itself must be made by this call, so a folder someone else slipped in between the
// delete and the create is refused. Returns the operating system's error text on failure.
std::string recreate_folder(const std::filesystem::path& folder);

// Creates `folder` (which must not exist yet) and any missing parents.
std::string create_new_folder(const std::filesystem::path& folder);

// Creates or truncates `path` and writes `text` into it.
std::string write_text_file(const std::filesystem::path& path, const std::string& text);

}  // namespace tivra::media
