#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/media/export_job.hpp"
#include "core/media/export_plan.hpp"
#include "core/media/media_commands.hpp"
#include "core/media/video_facts.hpp"

// An export engine is a planner: from the request and what its sources hold it lays out the
// FFmpeg runs that make the video, with or without the notes burned in. Everything else is
// the driver's (highlight_export.cpp), the same for every engine: the checks before anything
// runs, the subtitle file, the second try without the notes, delivery, the report and the
// completion event. A new engine is a new planner and one line in the engine table.
namespace tivra::media {

// One source video as the export found it before any run.
struct SourceFile {
  std::optional<VideoFacts> facts;      // none when ffprobe could not read it, or there is none
  std::optional<std::uintmax_t> bytes;  // its size; none when it cannot be read
};

// Every source of the clips that take part, each read once: its size always; what it holds
// once the sources were probed (before planning when an engine reads its sources, else only
// when the free space needs a closer estimate).
struct ExportSources {
  bool probed = false;
  std::optional<std::filesystem::path> ffprobe;          // none when none was found
  std::map<std::string, SourceFile, std::less<>> files;  // by `video_path`

  const SourceFile* find(std::string_view video_path) const;
};

// What a planner plans with.
struct ExportInputs {
  const ExportRequest& request;
  const Quality& quality;
  const ExportSources& sources;
  // This user's private work folder, for the small files (lists, filter graphs).
  const std::filesystem::path& work;
};

// One making of the video: the file made, or the failure text that ends the export; neither
// when the notes could not be burned in (the driver then asks for the video without them).
struct Rendering {
  std::optional<std::filesystem::path> video;
  std::optional<std::string> failure;

  static Rendering made(std::filesystem::path video) { return {std::move(video), std::nullopt}; }
  static Rendering failed(std::string text) { return {std::nullopt, std::move(text)}; }
  static Rendering without_notes() { return {}; }
};

// An engine's plan for one export. It removes the small files it wrote when it goes.
class PlannedExport {
 public:
  virtual ~PlannedExport() = default;
  // The FFmpeg runs it expects to make, each weighed by the seconds of video it writes.
  virtual std::vector<JobStage> stages(bool burn_in) const = 0;
  // The most bytes its files take at once on the output's disk, for a video of `video_bytes`.
  virtual double bytes_on_disk(double video_bytes) const = 0;
  // Makes the video in `scratch` (a folder on the output's disk that the driver removes at the
  // end), with the notes of the subtitle file burned in when one is given. Asked at most twice
  // per export: with the notes, and then without them when they could not be burned in.
  virtual Rendering render(ExportJob& job, const std::filesystem::path& scratch,
                           const std::optional<std::filesystem::path>& subtitles) = 0;
};

// What a planner answers: a plan; or the failure text that ends the export before any run;
// or neither when this engine cannot make this export (the next engine is asked).
struct PlanOutcome {
  std::unique_ptr<PlannedExport> plan;
  std::optional<std::string> failure;
};

using Planner = PlanOutcome (*)(const ExportInputs& inputs);

// The engine's name as the page sends it ("cut-join", "single-pass").
std::string_view engine_name(ExportEngine engine);

// The planner of an engine.
Planner planner_of(ExportEngine engine);

// Whether an engine plans from what its sources hold (so they are probed before it plans).
bool engine_reads_sources(ExportEngine engine);

// The engines asked in turn for a request's export: the one asked for (after fast, single-pass),
// then cut-join, which needs nothing but FFmpeg.
std::vector<ExportEngine> engines_to_try(ExportEngine asked);

}  // namespace tivra::media
