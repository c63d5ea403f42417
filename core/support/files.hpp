#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/support/result.hpp"

// File operations whose system calls differ by platform (files_posix.cpp here).
namespace tivra::files {

// Creates an empty file at `path` when nothing is there yet; an existing one is left as it is.
// Fails with the system's error text.
Result<void> create_if_missing(const std::filesystem::path& path);

// What the file system says about a path: whether it names a regular file, its size, and the
// identity that tells one file from another (so that a file opened later is known to be the
// same one).
struct FileFacts {
  bool regular = false;
  std::uint64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t identity = 0;
};

// The facts of the file at `path`, following links or, with `follow_links` false, of a link
// itself (which is then no regular file). Nothing when there is no such path or it cannot be
// looked at.
std::optional<FileFacts> file_facts(const std::string& path, bool follow_links);

// A regular file open for reading at offsets, from any thread. Move-only.
class ReadOnlyFile {
 public:
  // Opens the file at `path` when it is still the regular file `seen` describes (nothing was
  // swapped into its place since). Opening never waits, even when a pipe has taken the file's
  // place, and follows no link at the path itself unless `follow_links`.
  static std::optional<ReadOnlyFile> open_same(const std::string& path, const FileFacts& seen,
                                               bool follow_links);

  ReadOnlyFile(ReadOnlyFile&&) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&&) noexcept;
  ~ReadOnlyFile();

  // Whether reading can be positioned at `offset`.
  bool can_start_at(std::uint64_t offset) const;
  // Reads up to `size` bytes at `offset`: answers how many were read, 0 at the end of the
  // file, -1 when it cannot be read.
  std::int64_t read_at(std::uint64_t offset, char* buffer, std::size_t size) const;

  struct Handle;

 private:
  explicit ReadOnlyFile(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace tivra::files
