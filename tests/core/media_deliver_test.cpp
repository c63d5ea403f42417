// Delivering a file to the user's path: the target is either the earlier file or the whole new
// one, whatever fails on the way, and nothing is left beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "core/media/deliver.hpp"
#include "core/media/highlight_export.hpp"
#include "tests/core/media_test_support.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

// The failure text, or nothing for a success.
std::string failure_of(const Result<void>& result) {
  return result.ok() ? std::string() : result.error();
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(Deliver, ReplacesTheTargetWholeOrNotAtAll) {
  TempFolder root;
  const fs::path out = root.path() / "out";
  fs::create_directory(out);
  const fs::path source = root.path() / "new.mp4";
  write_file(source, "new video");
  const fs::path target = out / "h.mp4";

  // A new file; then a replacement that keeps the earlier file's permission bits.
  EXPECT_TRUE(deliver_copy(source, target).ok());
  EXPECT_EQ(read_file(target), "new video");
  write_file(target, "earlier");
  ::chmod(target.c_str(), 0640);
  write_file(source, "newer video");
  EXPECT_TRUE(deliver_copy(source, target).ok());
  EXPECT_EQ(read_file(target), "newer video");
  EXPECT_EQ(mode_of(target), 0640u);
  EXPECT_EQ(names_in(out), (std::set<std::string>{"h.mp4"}));

  // Through a link the file it leads to is replaced, and the link stays.
  const fs::path link = out / "link.mp4";
  fs::create_symlink(target, link);
  write_file(source, "through the link");
  EXPECT_TRUE(deliver_copy(source, link).ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_file(target), "through the link");

  // Failures leave the target as it was and nothing beside it.
  struct Case {
    fs::path from, to;
    std::string error;
  } cases[] = {
      {target, target, "Invalid argument (os error 22)"},
      {target, link, "Invalid argument (os error 22)"},
      {root.path() / "missing.mp4", target, "No such file or directory (os error 2)"},
      {source, out / "no-such-folder" / "h.mp4", "No such file or directory (os error 2)"},
      {source, root.path() / "out", "Is a directory (os error 21)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to.string());
    EXPECT_EQ(failure_of(deliver_copy(c.from, c.to)), c.error);
    EXPECT_EQ(read_file(target), "through the link");
    EXPECT_EQ(names_in(out), (std::set<std::string>{"h.mp4", "link.mp4"}));
  }

  // A writer that fails part-way.
  EXPECT_EQ(failure_of(deliver(target,
                               [](int fd) -> Result<void> {
                                 EXPECT_EQ(::write(fd, "half", 4), 4);
                                 return Failure{"Input/output error (os error 5)"};
                               })),
            "Input/output error (os error 5)");
  EXPECT_EQ(read_file(target), "through the link");
  EXPECT_EQ(names_in(out), (std::set<std::string>{"h.mp4", "link.mp4"}));

  EXPECT_TRUE(deliver_text("a,b\n1,2\n", out / "table.csv").ok());
  EXPECT_EQ(read_file(out / "table.csv"), "a,b\n1,2\n");
}

TEST(Deliver, AFullDiskKeepsTheEarlierExport) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  TempFolder root;
  SmallDisk disk(root.path() / "disk", "1m");
  if (!disk.mounted()) GTEST_SKIP() << "this machine does not allow mounting a small disk";
  const fs::path output = root.path() / "disk" / "highlight.mp4";
  const std::string earlier(600 * 1024, 'e');
  write_file(output, earlier);

  // A stand-in FFmpeg whose every run writes 2 MB, more than the disk has left.
  const fs::path ffmpeg = root.path() / "bin" / "ffmpeg";
  write_script(ffmpeg, "for last; do :; done\nhead -c 2000000 /dev/zero > \"$last\"");
  const fs::path temp = root.path() / "tmp";
  fs::create_directory(temp);
  for (const bool notes : {false, true}) {
    SCOPED_TRACE(notes ? "with notes" : "without notes");
    const auto r = run_highlight_export({{{"/v.mp4", 0, 1, "a note"}}, output.string(), notes, ""},
                                        ffmpeg, temp);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "No space left on device (os error 28)");
    EXPECT_EQ(read_file(output), earlier);
    EXPECT_EQ(names_in(output.parent_path()), (std::set<std::string>{"highlight.mp4"}));
  }
}

}  // namespace
}  // namespace tivra::media
