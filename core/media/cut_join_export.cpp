#include "core/media/cut_join_export.hpp"

#include "core/media/drawing_plan.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/work_folder.hpp"
#include "core/support/path_text.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

class CutJoin final : public PlannedExport {
 public:
  explicit CutJoin(const ExportInputs& inputs)
      : clips_(inputs.request.clips),
        quality_(inputs.quality),
        sources_(inputs.sources),
        list_(inputs.work / "concat.txt"),
        graph_(inputs.work / "drawing_graph.txt"),
        extension_(path_utf8(utf8_path(inputs.request.output_path).extension())) {
    for (const auto& clip : clips_) {
      if (takes_part(clip)) total_ += held_length(clip);
    }
  }

  std::vector<JobStage> stages(bool burn_in) const override {
    std::vector<JobStage> stages;
    for (const auto& clip : clips_) {
      if (takes_part(clip)) stages.push_back({"cut", held_length(clip)});
    }
    stages.push_back({"join", total_});
    if (burn_in) stages.push_back({"subtitles", total_});
    return stages;
  }

  // The pieces and the joined video while they are joined; the joined and the subtitled
  // video while the notes are burned in.
  double bytes_on_disk(double video_bytes) const override { return 2 * video_bytes; }

  Rendering render(ExportJob& job, const fs::path& scratch,
                   const std::optional<fs::path>& subtitles) override {
    if (!joined_) {
      if (auto failure = cut_and_join(job, scratch)) return Rendering::failed(*failure);
    }
    if (!subtitles) return Rendering::made(*joined_);

    // The burn-in keeps the output's extension, which picks the container.
    const fs::path burned = scratch / ("temp_subtitled" + extension_);
    const FfmpegRun burn = job.run(
        join_stage() + 1,
        burn_in_args(path_utf8(*joined_), burn_in_filter(path_utf8(*subtitles)), path_utf8(burned)),
        total_);
    if (burn.cancelled) return Rendering::failed(kExportCancelled);
    if (!burn.result.started()) {
      return Rendering::failed("FFmpeg subtitle error: " + burn.result.start_error);
    }
    if (!burn.result.succeeded()) {
      remove_quietly(burned);
      return Rendering::without_notes();
    }
    return Rendering::made(burned);
  }

 private:
  std::size_t join_stage() const {
    std::size_t cuts = 0;
    for (const auto& clip : clips_) cuts += takes_part(clip) ? 1 : 0;
    return cuts;
  }

  // Makes the joined video; the failure text when that fails.
  std::optional<std::string> cut_and_join(ExportJob& job, const fs::path& scratch) {
    std::vector<fs::path> pieces;
    auto drop_pieces = [&] {
      for (const auto& piece : pieces) remove_quietly(piece);
    };
    for (std::size_t i = 0; i < clips_.size(); ++i) {
      const ExportClip& clip = clips_[i];
      if (!takes_part(clip)) continue;
      const fs::path piece = scratch / piece_file_name(i);
      std::vector<std::string> args;
      if (has_drawings(clip)) {
        // A clip with drawings is cut through the graph that freezes and draws.
        HeldCut held = held_cut(clip, picture_size(clip), quality_, has_sound(clip),
                                path_utf8(graph_), path_utf8(piece));
        if (auto error = write_text_file(graph_, held.graph); !error.empty()) return error;
        args = std::move(held.args);
      } else {
        args = cut_args(clip, quality_, path_utf8(piece));
      }
      const FfmpegRun cut = job.run(pieces.size(), args, held_length(clip));
      if (cut.cancelled) return kExportCancelled;
      // "ffmpeg dont run: " is the application's fixed failure text, spelling included.
      if (!cut.result.started()) return "ffmpeg dont run: " + cut.result.start_error;
      if (!cut.result.succeeded()) return "Failed to cut clip: " + std::to_string(i + 1);
      pieces.push_back(piece);
    }
    if (pieces.empty()) return "No valid clips found.";

    if (auto error = write_text_file(list_, join_list_text(pieces)); !error.empty()) {
      return error;
    }
    const fs::path joined = scratch / "temp_merged.mp4";
    const FfmpegRun join =
        job.run(join_stage(), join_args(path_utf8(list_), path_utf8(joined)), total_);
    // The pieces are in the joined video now, or of no use after a failure.
    drop_pieces();
    if (join.cancelled) return kExportCancelled;
    if (!join.result.started()) return "Failed to merge clips.: " + join.result.start_error;
    if (!join.result.succeeded()) return "Failed to merge clips.";
    joined_ = joined;
    return std::nullopt;
  }

  // Whether the clip's source has sound; taken to have it when it could not be read.
  bool has_sound(const ExportClip& clip) const {
    const SourceFile* source = sources_.find(clip.video_path);
    return !source || !source->facts || source->facts->sound.has_value();
  }

  // The size of the clip's picture as shown, when it could be read.
  std::optional<PictureSize> picture_size(const ExportClip& clip) const {
    const SourceFile* source = sources_.find(clip.video_path);
    if (!source || !source->facts || !source->facts->picture) return std::nullopt;
    const PictureFacts& picture = *source->facts->picture;
    return PictureSize{picture.shown_width(), picture.shown_height()};
  }

  const std::vector<ExportClip>& clips_;
  Quality quality_;
  const ExportSources& sources_;
  fs::path list_;
  fs::path graph_;
  std::string extension_;
  double total_ = 0;
  std::optional<fs::path> joined_;
};

}  // namespace

PlanOutcome plan_cut_join(const ExportInputs& inputs) {
  return {std::make_unique<CutJoin>(inputs), std::nullopt};
}

}  // namespace tivra::media
