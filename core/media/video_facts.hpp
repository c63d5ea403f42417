#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a video file holds, as ffprobe reports it.
namespace tivra::media {

struct PictureFacts {
  int index = 0;  // the stream's index in the file
  std::string codec;
  // As stored; a player turns the picture by `rotation` degrees (0, 90, 180 or 270).
  int width = 0;
  int height = 0;
  int rotation = 0;
  std::string frame_rate;      // the stream's base rate, "30000/1001"; may be "0/0"
  std::string avg_frame_rate;  // its average rate
  // The size as shown, after the rotation.
  int shown_width() const { return rotation % 180 ? height : width; }
  int shown_height() const { return rotation % 180 ? width : height; }
};

struct SoundFacts {
  int index = 0;  // the stream's index in the file
  std::string codec;
  int sample_rate = 0;
  int channels = 0;
  std::string channel_layout;  // "stereo", "5.1(side)", ...; empty when not known
};

struct VideoFacts {
  std::optional<double> duration;  // seconds
  std::string format;              // ffprobe's container names, "mov,mp4,m4a,3gp,3g2,mj2"
  // The first picture stream that is not a cover image, and the first sound stream.
  std::optional<PictureFacts> picture;
  std::optional<SoundFacts> sound;
  bool has_audio() const { return sound.has_value(); }
};

// ffprobe's arguments for every fact of `path`, as JSON on its standard output.
std::vector<std::string> video_facts_args(const std::string& path);

// The facts from ffprobe's JSON answer; none when the text is not such an answer or names no
// stream at all (what ffprobe prints for a file it cannot read).
std::optional<VideoFacts> parse_video_facts(std::string_view json);

}  // namespace tivra::media
