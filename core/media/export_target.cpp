/*
 * Finds the output's folder, removes the scratch folder and its contents when its owner goes, and
 * names the subtitle files kept beside the output.
 */
#include "core/media/export_target.hpp"

#include <system_error>

#include "core/media/deliver.hpp"
#include "core/support/path_text.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

fs::path output_folder(const std::string& output) {
  const fs::path target = delivery_target(utf8_path(output));
  // A bare file name has no parent, so the current folder is used.
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept : path_(std::move(other.path_)) {
  // Clearing the moved-from path keeps its destructor from removing the folder the new owner now
  // holds.
  other.path_.clear();
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path kept_subtitles_path(const fs::path& output, int number) {
  fs::path name = output.stem();
  if (number > 1) name += " (" + std::to_string(number) + ")";
  name += ".srt";
  return output.parent_path() / name;
}

}  // namespace tivra::media
