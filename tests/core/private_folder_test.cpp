// This user's private folder for temporary work: where it goes, and what is made or refused.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "core/support/private_folder.hpp"
#include "tests/core/media_test_support.hpp"

namespace tivra {
namespace {
using namespace tivra::media::testing;

// The failure text, or nothing for a success.
std::string failure_of(const Result<void>& result) {
  return result.ok() ? std::string() : result.error();
}

mode_t mode_of(const fs::path& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(PrivateFolder, IsMadeClosedToOthersOrRefusedWhenNotOurs) {
  TempFolder root;
  const fs::path f = root.path() / "tivra-x";
  const std::string refused = "The folder " + f.string() + " is not private to this user (";
  const std::string must = "); it must be a folder owned by this user with mode 0700.";
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string error;  // empty: usable
  } cases[] = {
      {"nothing there yet", [] {}, ""},
      {"already ours", [&] { fs::create_directory(f), fs::permissions(f, fs::perms::owner_all); },
       ""},
      {"open to others",
       [&] { fs::create_directory(f), fs::permissions(f, static_cast<fs::perms>(0755)); },
       refused + "mode 0755" + must},
      {"world-writable", [&] { fs::create_directory(f), ::chmod(f.c_str(), 01777); },
       refused + "mode 1777" + must},
      {"a link to a folder of ours",
       [&] {
         fs::create_directory(root.path() / "real");
         fs::permissions(root.path() / "real", fs::perms::owner_all);
         fs::create_directory_symlink(root.path() / "real", f);
       },
       refused + "not a folder" + must},
      {"a file", [&] { write_file(f, ""); }, refused + "not a folder" + must},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(f);
    fs::remove_all(root.path() / "real");
    c.prepare();
    EXPECT_EQ(failure_of(make_private_folder(f)), c.error);
    if (c.error.empty()) {
      EXPECT_EQ(mode_of(f), 0700u);
    }
  }

  // Whatever the umask takes away, a new folder is exactly 0700; missing parents are made.
  fs::remove_all(f);
  const mode_t old = ::umask(0277);
  EXPECT_TRUE(make_private_folder(root.path() / "a" / "b" / "tivra-x").ok());
  ::umask(old);
  EXPECT_EQ(mode_of(root.path() / "a" / "b" / "tivra-x"), 0700u);

  if (::geteuid() == 0) {
    fs::remove_all(f);
    fs::create_directory(f);
    fs::permissions(f, fs::perms::owner_all);
    ASSERT_EQ(::chown(f.c_str(), 4321, 4321), 0);
    EXPECT_EQ(failure_of(make_private_folder(f)), refused + "owner 4321, mode 0700" + must);
  }
}

TEST(PrivateFolder, LivesInTheRuntimeFolderElseInTheTemporaryFolder) {
  TempFolder root;
  ScopedEnv tmpdir("TMPDIR", root.path().string());
  const fs::path runtime = root.path() / "run";
  fs::create_directory(runtime);
  const fs::path in_temp = root.path() / ("tivra-" + std::to_string(::geteuid()));
  struct Case {
    std::optional<std::string> runtime_dir;
    fs::path expected;
  } cases[] = {
      {runtime.string(), runtime / "tivra"},
      {std::nullopt, in_temp},
      {"", in_temp},
      {"run", in_temp},  // relative
      {(root.path() / "gone").string(), in_temp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runtime_dir.value_or("(unset)"));
    ScopedEnv runtime_dir("XDG_RUNTIME_DIR", c.runtime_dir);
    const Result<fs::path> folder = private_temp_folder();
    ASSERT_TRUE(folder.ok()) << folder.error();
    EXPECT_EQ(folder.value(), c.expected);
    EXPECT_EQ(mode_of(c.expected), 0700u);
  }
}

}  // namespace
}  // namespace tivra
