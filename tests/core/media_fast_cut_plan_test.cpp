// The fast export's pure parts: which frames_at_ten of a clip are copied and which encoded, when
// the sources allow it at all, and ffprobe's answer read into frames_at_ten.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/media/fast_cut_plan.hpp"

namespace tivra::media {
namespace {
using SegmentKind = CutSegment::Kind;

// `count` frames_at_ten at 10 a second, key frames at the given positions.
std::vector<FramePoint> frames_at_ten(std::size_t count, std::set<std::size_t> keys) {
  std::vector<FramePoint> frames;
  // Frame i is at i/10 seconds and is a key frame if i is in `keys`.
  for (std::size_t i = 0; i < count; ++i) frames.push_back({i / 10.0, keys.contains(i)});
  return frames;
}

TEST(FastCutPlan, CopiesWholeGroupsAndEncodesOnlyAroundTheCuts) {
  const auto every_second = frames_at_ten(60, {0, 10, 20, 30, 40, 50});
  // Frames 12 to 16, for the clip from 1.2 to 1.7.
  const CutSegment encode_12_5{SegmentKind::encode, 12, 5};
  struct Case {
    const char* what;
    std::vector<FramePoint> frames;
    double start, end;
    std::vector<CutSegment> plan;
  } cases[] = {
      {"inside one group", every_second, 1.2, 1.7, {encode_12_5}},
      {"on a key frame, ending inside its group",
       every_second,
       1.0,
       1.5,
       {{SegmentKind::encode, 10, 5}}},
      {"from key frame to key frame", every_second, 1.0, 3.0, {{SegmentKind::copy, 10, 20}}},
      {"across groups",
       every_second,
       0.5,
       3.5,
       {{SegmentKind::encode, 5, 5}, {SegmentKind::copy, 10, 20}, {SegmentKind::encode, 30, 5}}},
      {"the first of two touching clips",
       every_second,
       0.5,
       2.0,
       {{SegmentKind::encode, 5, 5}, {SegmentKind::copy, 10, 10}}},
      {"the second of two touching clips",
       every_second,
       2.0,
       3.5,
       {{SegmentKind::copy, 20, 10}, {SegmentKind::encode, 30, 5}}},
      // The frames_at_ten read end with the clip: whether the next one is a key frame is unknown.
      {"to the end of the frames_at_ten read",
       frames_at_ten(40, {0, 10, 20, 30}),
       2.0,
       4.0,
       {{SegmentKind::copy, 20, 10}, {SegmentKind::encode, 30, 10}}},
      {"irregular groups",
       frames_at_ten(20, {0, 7, 8, 10}),
       0.3,
       1.0,
       {{SegmentKind::encode, 3, 4}, {SegmentKind::copy, 7, 3}}},
      {"a start a little short of a key frame names it",
       every_second,
       0.9995,
       2.0,
       {{SegmentKind::copy, 10, 10}}},
      {"a start between frames_at_ten takes the one on screen",
       every_second,
       1.05,
       1.75,
       {{SegmentKind::encode, 10, 7}}},
      {"shorter than a picture: that picture",
       every_second,
       1.22,
       1.24,
       {{SegmentKind::encode, 12, 1}}},
      {"no key frame in the clip at all",
       frames_at_ten(30, {0}),
       0.5,
       2.5,
       {{SegmentKind::encode, 5, 20}}},
      {"past the last picture: the last one",
       every_second,
       9.0,
       9.5,
       {{SegmentKind::encode, 59, 1}}},
      {"no frames_at_ten", {}, 0, 1, {}},
  };
  for (const auto& c : cases) {
    // The end is exclusive: "a start between frames" from 1.05 to 1.75 takes frames 10 to 16,
    // seven in all. A copy needs the next key frame to be known and at the clip's end, as the cut
    // at frame 30 in "to the end of the frames read" shows.
    EXPECT_EQ(plan_clip_segments(c.frames, 10, c.start, c.end), c.plan) << c.what;
  }
}

// The ffprobe answer below has no reorder field, yet its parsed shape must equal this one,
// including reorder_delay 2.
StreamShape h264_shape() {
  StreamShape s;
  s.codec = "h264";
  s.profile = "High";
  s.level = 40;
  s.width = 1920;
  s.height = 1080;
  s.pix_fmt = "yuv420p";
  s.time_base = "1/15360";
  s.frame_rate = "30/1";
  s.avg_frame_rate = "30/1";
  s.reorder_delay = 2;
  return s;
}

TEST(FastCutPlan, RefusesSourcesItCannotCopyFaithfully) {
  // Each case changes only the fields its lambda sets on a copy of the base shape, so one refusal
  // is tied to one difference.
  auto with = [](auto change) {
    StreamShape s = h264_shape();
    change(s);
    return s;
  };
  struct Case {
    const char* what;
    std::vector<StreamShape> shapes;
    bool refused;
  } cases[] = {
      {"one H.264 source", {h264_shape()}, false},
      {"two of one shape", {h264_shape(), h264_shape()}, false},
      {"Constrained Baseline without B-frames",
       {with([](StreamShape& s) {
         // Profile and reorder delay change together here; each alone is not tested.
         s.profile = "Constrained Baseline";
         s.reorder_delay = 0;
       })},
       false},
      {"no sources", {}, true},
      {"HEVC", {with([](StreamShape& s) { s.codec = "hevc"; })}, true},
      {"a profile the encoder does not make",
       {with([](StreamShape& s) { s.profile = "Extended"; })},
       true},
      {"sizes differ", {h264_shape(), with([](StreamShape& s) { s.width = 1280; })}, true},
      {"profiles differ", {h264_shape(), with([](StreamShape& s) { s.profile = "Main"; })}, true},
      {"time bases differ",
       {h264_shape(), with([](StreamShape& s) { s.time_base = "1/90000"; })},
       true},
      {"picture formats differ",
       {h264_shape(), with([](StreamShape& s) { s.pix_fmt = "yuvj420p"; })},
       true},
      {"a varying picture rate",
       {with([](StreamShape& s) { s.avg_frame_rate = "2997/100"; })},
       true},
      {"no picture rate",
       {with([](StreamShape& s) { s.frame_rate = s.avg_frame_rate = "0/0"; })},
       true},
      {"deeper B-frames than the encoder matches",
       {with([](StreamShape& s) { s.reorder_delay = 3; })},
       true},
  };
  for (const auto& c : cases) {
    // Only whether there is a refusal is checked, not its text.
    EXPECT_EQ(fast_cut_refusal(c.shapes).has_value(), c.refused) << c.what;
  }
}

TEST(FastCutPlan, ReadsShapeAndPicturesFromFfprobe) {
  // Two spans read over the same group: its frames_at_ten come twice, in decoding order.
  const char* answer = R"({
    "packets": [
      {"pts_time": "1.000000", "dts_time": "0.933333", "flags": "K_"},
      {"pts_time": "1.100000", "dts_time": "0.966667", "flags": "__"},
      {"pts_time": "1.033333", "dts_time": "1.000000", "flags": "__"},
      {"pts_time": "N/A", "dts_time": "1.033333", "flags": "__"},
      {"pts_time": "1.000000", "dts_time": "0.933333", "flags": "K_"},
      {"pts_time": "1.066667", "dts_time": "1.033333", "flags": "__"}
    ],
    "streams": [{"codec_name": "h264", "profile": "High", "level": 40, "width": 1920,
                 "height": 1080, "pix_fmt": "yuv420p", "time_base": "1/15360",
                 "r_frame_rate": "30/1", "avg_frame_rate": "30/1"}]
  })";
  // The N/A packet and the repeated packets at 1.0 and 1.066667 drop out; the four pictures come
  // back in display order, 1.0, 1.033, 1.067, 1.1, so the last is at 1.1.
  const auto probed = parse_fast_cut_probe(answer);
  ASSERT_TRUE(probed);
  EXPECT_EQ(probed->shape, h264_shape());
  ASSERT_EQ(probed->frames.size(), 4u);
  EXPECT_TRUE(probed->frames[0].key);
  EXPECT_DOUBLE_EQ(probed->frames[3].time, 1.1);
  // No packet decoded after a key frame is shown before it, so the groups are closed.
  EXPECT_FALSE(probed->open_groups);
  // A picture decoded after the key frame but shown before it: the group is open.
  const auto open = parse_fast_cut_probe(R"({
    "packets": [
      {"pts_time": "2.000000", "dts_time": "1.933333", "flags": "K_"},
      {"pts_time": "1.966667", "dts_time": "1.966667", "flags": "__"}
    ],
    "streams": [{"codec_name": "h264", "r_frame_rate": "30/1"}]
  })");
  ASSERT_TRUE(open);
  // The packet at 1.966667 is decoded after the key frame at 2.0 but shown before it.
  EXPECT_TRUE(open->open_groups);
  // No stream, or text that is not JSON, gives no result.
  EXPECT_FALSE(parse_fast_cut_probe(R"({"streams": []})"));
  EXPECT_FALSE(parse_fast_cut_probe("not json"));
}

}  // namespace
}  // namespace tivra::media
