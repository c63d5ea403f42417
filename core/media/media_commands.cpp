#include "core/media/media_commands.hpp"

namespace tivra::media {

// The FFmpeg work arrives with the media module; until then both commands fail plainly.
TextResult export_highlight(const ExportRequest&) {
  return {false, "Highlight export is not available in this build yet."};
}

UrlListResult generate_video_thumbnails(const std::string&, std::uint32_t) {
  return {false, {}, "Thumbnail extraction is not available in this build yet."};
}

}  // namespace tivra::media
