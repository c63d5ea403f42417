#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "core/support/result.hpp"

// Writing a file for the user so that nothing is lost on the way: the file at the target path
// is, at every moment, either what it was before or the complete new file, never a part of
// one (a full disk, a crash or a failed copy halfway leave the earlier file as it was).
namespace tivra::media {

// Fills a new file through its open descriptor.
using FileWriter = std::function<Result<void>(int fd)>;

// Writes a new temporary file in the target's own folder with `write`, flushes it to the
// disk, and renames it over the target. On failure the temporary file is removed and the
// target left as it was. A target that is a symbolic link stays one: the file it leads to is
// replaced. An existing target keeps its permission bits. Fails with the operating system's
// error text.
Result<void> deliver(const std::filesystem::path& to, const FileWriter& write);

// Delivers a copy of the file `from` to `to`. Delivering a file onto itself is refused
// (EINVAL).
Result<void> deliver_copy(const std::filesystem::path& from, const std::filesystem::path& to);

// The file that delivering to `to` replaces: `to` itself, or the file a link there leads to.
std::filesystem::path delivery_target(const std::filesystem::path& to);

// Delivers the file `made`, written in the target's own folder or below it on the same disk,
// by renaming it over the target once it is flushed to the disk (no copy). It takes an
// existing target's permission bits. On another disk it is copied as deliver_copy does.
Result<void> deliver_made(const std::filesystem::path& made, const std::filesystem::path& to);

// Delivers `text` as the whole content of `to`.
Result<void> deliver_text(const std::string& text, const std::filesystem::path& to);

}  // namespace tivra::media
