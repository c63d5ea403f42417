#include "core/app/offered_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tivra::app {
namespace {

using Paths = std::vector<std::string>;

TEST(OfferedFiles, TakeAnswersInOfferOrderOnceAndEmptiesTheList) {
  OfferedFiles files;
  EXPECT_EQ(files.take(), Paths{});
  files.offer({"/m/b.mp4", "/m/a.mkv"});
  files.offer({"/m/a.mkv", "/m/c.avi"});  // already waiting: not added twice
  EXPECT_EQ(files.take(), (Paths{"/m/b.mp4", "/m/a.mkv", "/m/c.avi"}));
  EXPECT_EQ(files.take(), Paths{});
  files.offer({"/m/b.mp4"});  // taken before, so offered again
  EXPECT_EQ(files.take(), Paths{"/m/b.mp4"});
}

TEST(OfferedFiles, ArgumentsBecomeAbsoluteAgainstTheStartingFolder) {
  struct Case {
    Paths args;
    Paths paths;
  } cases[] = {
      {{"match.mp4"}, {"/home/ana/videos/match.mp4"}},
      {{"./a/../b.mkv"}, {"/home/ana/videos/b.mkv"}},
      {{"../other/c.mov"}, {"/home/ana/other/c.mov"}},
      {{"/srv/m//d.avi"}, {"/srv/m/d.avi"}},
      {{"", "-dash.mp4", "ma\xC3\xA7 1.m4v"},
       {"/home/ana/videos/-dash.mp4", "/home/ana/videos/ma\xC3\xA7 1.m4v"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(absolute_paths(c.args, "/home/ana/videos"), c.paths) << c.args.front();
  }
}

}  // namespace
}  // namespace tivra::app
