#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/media/export_cancel.hpp"
#include "core/media/video_facts.hpp"

namespace tivra::media {

// ffprobe, found like FFmpeg: beside the FFmpeg in use (the same name with "ffprobe" for
// "ffmpeg"), else on PATH. None when neither exists or answers "-version".
std::optional<std::filesystem::path> locate_ffprobe(const std::filesystem::path& ffmpeg);

struct ProbeResult {
  std::optional<VideoFacts> facts;  // none when ffprobe could not read the file
  bool cancelled = false;
};

// What the file at `path` holds, read with ffprobe; stopped when `cancel` asks.
ProbeResult probe_video(const std::filesystem::path& ffprobe, const std::string& path,
                        const CancelSwitch* cancel = nullptr);

}  // namespace tivra::media
