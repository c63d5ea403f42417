#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "core/media/ffmpeg_run.hpp"
#include "core/media/source_facts.hpp"

namespace tivra::media {

// ffprobe, found like FFmpeg: beside the FFmpeg in use (the same name with "ffprobe" for
// "ffmpeg"), else on PATH. None when neither exists or answers "-version".
std::optional<std::filesystem::path> locate_ffprobe(const std::filesystem::path& ffmpeg);

struct ProbeResult {
  std::optional<SourceFacts> facts;  // none when the file cannot be read as a video
  bool cancelled = false;
};

// What `path` holds, read with ffprobe.
ProbeResult probe_source(const std::filesystem::path& ffprobe, const std::string& path,
                         const CancelSwitch* cancel);

}  // namespace tivra::media
