#include "core/bridge/offered_files.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tivra::bridge {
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

TEST(OfferedFiles, ThePageIsToldOfTheFilesThatWereAdded) {
  struct Recorded final : EventSink {
    std::vector<std::pair<std::string, Json>> events;
    void emit(std::string_view name, const Json& payload) override {
      events.emplace_back(std::string(name), payload);
    }
  };
  auto sink = std::make_shared<Recorded>();
  OfferedFiles files(sink);
  files.offer({"/m/b.mp4", "/m/a.mkv"});
  files.offer({"/m/a.mkv"});  // nothing new: nothing told
  files.offer({});
  files.offer({"/m/a.mkv", "/m/c.avi"});
  using Event = std::pair<std::string, Json>;
  EXPECT_EQ(sink->events, (std::vector<Event>{{"files-offered", Json{"/m/b.mp4", "/m/a.mkv"}},
                                              {"files-offered", Json{"/m/c.avi"}}}));
}

}  // namespace
}  // namespace tivra::bridge
