/*
 * Finds ffprobe and runs it on a video file, gathering its standard output and parsing it into
 * VideoFacts. A candidate ffprobe is accepted only when it exits successfully for "-version".
 * Probing passes a cancel switch through to the watched run and reports cancellation apart from
 * the facts.
 */
#include "core/media/video_probe.hpp"

#include "core/media/ffmpeg_locator.hpp"
#include "core/media/ffmpeg_run.hpp"
#include "core/support/path_text.hpp"
#include "core/support/platform.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

bool answers_version(const fs::path& ffprobe) {
  return run_process(path_utf8(ffprobe), {"-version"}, Output::discard).succeeded();
}

// ffprobe's answer for a video file is small; anything beyond this is not one.
constexpr std::size_t kMaxProbeText = 1 << 20;

}  // namespace

std::optional<fs::path> locate_ffprobe(const fs::path& ffmpeg) {
  std::string name = path_utf8(ffmpeg.filename());
  // Replaces the last "ffmpeg" in the file name (6 bytes): "ffmpeg.exe" becomes "ffprobe.exe",
  // "ffmpeg-6" becomes "ffprobe-6".
  if (const auto at = name.rfind("ffmpeg"); at != std::string::npos) {
    name.replace(at, 6, "ffprobe");
    const fs::path beside = ffmpeg.parent_path() / utf8_path(name);
    std::error_code ec;
    if (fs::is_regular_file(beside, ec) && answers_version(beside)) return beside;
  }
  const auto found = find_on_path(platform::environment_variable("PATH").value_or(""), "ffprobe");
  if (found && answers_version(*found)) return found;
  return std::nullopt;
}

ProbeResult probe_video(const fs::path& ffprobe, const std::string& path,
                        const CancelSwitch* cancel) {
  std::string text;
  RunWatch watch;
  watch.cancel = cancel;
  const FfmpegRun run = run_watched(ffprobe, video_facts_args(path), Output::discard, watch,
                                    [&](std::string_view piece) {
                                      // Appending stops once the text reaches 1 MiB (a piece may
                                      // carry it past); such a cut answer does not parse, so no
                                      // facts come back.
                                      if (text.size() < kMaxProbeText) text.append(piece);
                                    });
  ProbeResult result;
  result.cancelled = run.cancelled;
  // Facts are parsed only from a run that succeeded and was not cancelled; otherwise facts stays
  // none.
  if (run.result.succeeded() && !run.cancelled) result.facts = parse_video_facts(text);
  return result;
}

}  // namespace tivra::media
