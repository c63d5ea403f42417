#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the single-pass export needs to know about a source video, read with ffprobe.
namespace tivra::media {

struct AudioFacts {
  int stream = 0;  // the stream's index in the file
  int sample_rate = 0;
  std::string channel_layout;  // a layout name FFmpeg's filters take ("mono", "stereo", ...)
};

struct SourceFacts {
  int video_stream = 0;  // the stream's index in the file
  // The picture as decoded, after the rotation the file asks for.
  int width = 0;
  int height = 0;
  std::string frame_rate;  // as FFmpeg writes a rate: "25/1", "30000/1001"
  std::optional<AudioFacts> audio;
};

// ffprobe's arguments for the facts of `path`, as JSON on its standard output.
std::vector<std::string> probe_args(const std::string& path);

// The facts from ffprobe's JSON: the first video stream that is not a cover picture and the
// first audio stream. None when there is no usable video stream or the text is not ffprobe's.
std::optional<SourceFacts> parse_source_facts(std::string_view json);

}  // namespace tivra::media
