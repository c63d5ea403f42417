// Several local users sharing one temporary folder (as they share /tmp): each one's exports
// work, and none can block or reach into another's. The users are throw-away user ids that
// run a small export tool through setpriv; without root the tests skip.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/core/media_test_support.hpp"
#include "tests/core/other_users.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;
using tivra::testing::run_as;
using tivra::testing::sh_quote;

class TwoUsers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = tivra::testing::why_not_other_users(); !why.empty()) GTEST_SKIP() << why;
    fs::permissions(root_.path(), static_cast<fs::perms>(0755));
    fs::create_directory(shared());
    ASSERT_EQ(::chmod(shared().c_str(), 01777), 0);  // like /tmp
    // A stand-in FFmpeg that writes a line into each run's output, and the export tool, both
    // where every user can run them.
    fs::create_directory(bin());
    write_script(bin() / "ffmpeg",
                 "case \"$1\" in -version) exit 0;; esac\nfor last; do :; done\n"
                 "echo piece > \"$last\"");
    fs::copy_file(TIVRA_MEDIA_PROBE, bin() / "tivra-media-probe");
    write_file(video(), "video");
    fs::permissions(video(), static_cast<fs::perms>(0644));
  }

  fs::path shared() const { return root_.path() / "tmp"; }
  fs::path bin() const { return root_.path() / "bin"; }
  fs::path video() const { return root_.path() / "match.mp4"; }

  // A folder owned by the user for its outputs.
  fs::path home_of(uid_t uid) {
    const fs::path home = root_.path() / ("home-" + std::to_string(uid));
    fs::create_directories(home);
    EXPECT_EQ(::chown(home.c_str(), uid, uid), 0);
    return home;
  }

  // One export as the user with the shared folder as TMPDIR; answers the tool's answer file.
  std::string export_as(uid_t uid) {
    const fs::path home = home_of(uid);
    const fs::path answer = home / "answer.txt";
    fs::remove(answer);
    run_as(uid, "cd " + sh_quote(bin().string()) + " && env -u XDG_RUNTIME_DIR TMPDIR=" +
                    sh_quote(shared().string()) + " ./tivra-media-probe " +
                    sh_quote(video().string()) + " " + sh_quote((home / "h.mp4").string()) + " " +
                    sh_quote(answer.string()) + " > /dev/null");
    return read_file(answer);
  }

  TempFolder root_;
};

TEST_F(TwoUsers, EachExportsWhateverTheOtherLeftOrPlanted) {
  const uid_t a = tivra::testing::unused_uid(42400);
  const uid_t b = tivra::testing::unused_uid(a + 1);
  // b plants the work folder's name in the shared folder, open to all.
  ASSERT_EQ(run_as(b, "mkdir -m 0777 " + sh_quote((shared() / "tivra_desk_export").string())), 0);
  // a exports, and then b, whose export finds a's work left behind.
  for (const uid_t user : {a, b}) {
    SCOPED_TRACE("user " + std::to_string(user));
    const fs::path home = root_.path() / ("home-" + std::to_string(user));
    EXPECT_EQ(export_as(user), "ok\n✅ Export completed successfully: " + (home / "h.mp4").string() +
                                   "\n🎞️ Quality: Same as Source");
    EXPECT_EQ(read_file(home / "h.mp4"), "piece\n");
    const fs::path mine = shared() / ("tivra-" + std::to_string(user));
    struct stat st {};
    ASSERT_EQ(::lstat(mine.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(fs::exists(mine / "tivra_desk_export" / "concat.txt"));
  }
}

TEST_F(TwoUsers, AFolderPlantedInAUsersNameIsRefusedNotUsed) {
  const uid_t victim = tivra::testing::unused_uid(42500);
  const uid_t other = tivra::testing::unused_uid(victim + 1);
  const fs::path planted = shared() / ("tivra-" + std::to_string(victim));
  ASSERT_EQ(run_as(other, "mkdir -m 0777 " + sh_quote(planted.string())), 0);
  EXPECT_EQ(export_as(victim), "failed\nThe folder " + planted.string() +
                                   " is not private to this user (owner " + std::to_string(other) +
                                   ", mode 0777); it must be a folder owned by this user with "
                                   "mode 0700.");
  EXPECT_TRUE(fs::is_empty(planted));
}

}  // namespace
}  // namespace tivra::media
