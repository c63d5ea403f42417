#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/support/result.hpp"

namespace tivra {

// The largest text file the application reads: 50 MB.
inline constexpr std::size_t kMaxTextFileBytes = 50u * 1024u * 1024u;

// The whole content of the regular file at `path`, which must be UTF-8 text (a leading byte
// order mark is kept) of at most `max_bytes` bytes. A larger file, one that is not UTF-8, a
// folder or a device is refused with a text that says so.
Result<std::string> read_text_file(const std::string& path,
                                   std::size_t max_bytes = kMaxTextFileBytes);

// Replaces the file at `path` with `text` in one step: the text goes to a new file in the same
// folder, is flushed to the disk and then renamed over `path`, so a reader sees the old file
// or the new one, never a part. A file that exists keeps its permissions; a new one gets the
// usual ones for the user. On any failure the new file is removed and `path` is unchanged.
Result<void> write_text_file(const std::string& path, std::string_view text);

// As write_text_file, for a file only its owner may read or write (a password file): the new
// text is in a file of mode 0600 from its creation on, whatever the old file's mode was. On
// Windows the folder's own access rules decide, as for write_text_file.
Result<void> write_private_text_file(const std::string& path, std::string_view text);

}  // namespace tivra
