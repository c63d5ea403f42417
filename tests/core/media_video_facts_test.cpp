// What ffprobe's JSON answer says about a video file.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/media/video_facts.hpp"

namespace tivra::media {
namespace {

// One line per fact, so a table can say what it expects.
std::string summary(const VideoFacts& f) {
  std::string out =
      "duration " + (f.duration ? std::to_string(*f.duration) : "?") + " format " + f.format + "\n";
  if (f.picture) {
    const PictureFacts& p = *f.picture;
    out += "picture " + std::to_string(p.index) + " " + p.codec + " " + std::to_string(p.width) +
           "x" + std::to_string(p.height) + " turned " + std::to_string(p.rotation) + " shown " +
           std::to_string(p.shown_width()) + "x" + std::to_string(p.shown_height()) + " " +
           p.frame_rate + " " + p.avg_frame_rate + "\n";
  }
  if (f.sound) {
    const SoundFacts& s = *f.sound;
    out += "sound " + std::to_string(s.index) + " " + s.codec + " " +
           std::to_string(s.sample_rate) + " " + std::to_string(s.channels) + " " +
           s.channel_layout + "\n";
  }
  return out + (f.has_audio() ? "has audio" : "no audio");
}

TEST(VideoFacts, ReadFromFfprobesAnswer) {
  struct Case {
    const char* what;
    const char* json;
    std::optional<std::string> expect;
  } cases[] = {
      {"picture and sound",
       R"({"streams": [{"index": 0, "codec_name": "h264", "codec_type": "video", "width": 1280,
           "height": 720, "r_frame_rate": "30000/1001", "avg_frame_rate": "30000/1001",
           "disposition": {"default": 1, "attached_pic": 0}},
          {"index": 1, "codec_name": "aac", "codec_type": "audio", "sample_rate": "48000",
           "channels": 2, "channel_layout": "stereo"}],
          "format": {"format_name": "mov,mp4,m4a,3gp,3g2,mj2", "duration": "61.480000"}})",
       "duration 61.480000 format mov,mp4,m4a,3gp,3g2,mj2\n"
       "picture 0 h264 1280x720 turned 0 shown 1280x720 30000/1001 30000/1001\n"
       "sound 1 aac 48000 2 stereo\nhas audio"},
      {"a cover image first, a sound without a rate, a picture turned by its display matrix",
       R"({"streams": [{"index": 0, "codec_name": "mjpeg", "codec_type": "video", "width": 600,
           "height": 600, "disposition": {"attached_pic": 1}},
          {"index": 1, "codec_type": "audio", "sample_rate": "0"},
          {"index": 2, "codec_name": "opus", "codec_type": "audio", "sample_rate": "22050",
           "channels": 1},
          {"index": 3, "codec_name": "hevc", "codec_type": "video", "width": 1920,
           "height": 1080, "r_frame_rate": "90000/1", "avg_frame_rate": "60/1",
           "side_data_list": [{"side_data_type": "CPB"}, {"rotation": -90}]}],
          "format": {}})",
       "duration ? format \n"
       "picture 3 hevc 1920x1080 turned 270 shown 1080x1920 90000/1 60/1\n"
       "sound 2 opus 22050 1 \nhas audio"},
      {"turned by the old tag, no sound",
       R"({"streams": [{"index": 0, "codec_type": "video", "width": 640, "height": 480,
           "tags": {"rotate": "180"}}], "format": {"duration": "N/A"}})",
       "duration ? format \npicture 0  640x480 turned 180 shown 640x480  \nno audio"},
      {"sound only",
       R"({"streams": [{"index": 0, "codec_type": "audio", "sample_rate": "44100",
           "channels": 2}], "format": {"duration": 3}})",
       "duration 3.000000 format \nsound 0  44100 2 \nhas audio"},
      {"a picture without a size", R"({"streams": [{"index": 0, "codec_type": "video"}]})",
       "duration ? format \nno audio"},
      {"what ffprobe prints for a file it cannot read", "{\n\n}", std::nullopt},
      {"no streams", R"({"streams": [], "format": {}})", std::nullopt},
      {"not JSON", "moov atom not found", std::nullopt},
      {"not an object", "[1, 2]", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto facts = parse_video_facts(c.json);
    EXPECT_EQ(facts ? std::optional(summary(*facts)) : std::nullopt, c.expect) << c.what;
  }
}

TEST(VideoFacts, AsksForEveryStreamAndTheContainer) {
  EXPECT_EQ(video_facts_args("/v/a b.mp4"),
            (std::vector<std::string>{"-v", "error", "-show_streams", "-show_format", "-of", "json",
                                      "/v/a b.mp4"}));
}

}  // namespace
}  // namespace tivra::media
