// Reading /proc/<pid>/stat lines, whose process name may hold anything.
#include <gtest/gtest.h>

#include <string_view>

#include "core/media/proc_stat.hpp"

namespace tivra::media {
namespace {

TEST(ProcStat, ReadsStateAndParentAfterTheName) {
  struct Case {
    std::string_view text;
    char state;
    int parent;
  };
  const Case cases[] = {
      {"1234 (WebKitWebProces) S 1200 1200 1200 0 -1 4194560", 'S', 1200},
      {"77 (a) b) (c) R 5 77 77", 'R', 5},  // a name with ") " in it
      {"9 (ffmpeg) Z 1 9 9", 'Z', 1},
      {"9 (x) S 42", 'S', 42},
  };
  for (const auto& c : cases) {
    const auto stat = read_proc_stat(c.text);
    ASSERT_TRUE(stat) << c.text;
    EXPECT_EQ(stat->state, c.state) << c.text;
    EXPECT_EQ(stat->parent, c.parent) << c.text;
  }
  for (std::string_view broken :
       {"", "12 (name", "12 (name) S", "12 (name) S x 1", "12 (n) S 4x"}) {
    EXPECT_FALSE(read_proc_stat(broken)) << broken;
  }
}

}  // namespace
}  // namespace tivra::media
