#include "core/media/single_pass_export.hpp"

#include <cstdio>

#include "core/media/drawing_plan.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/single_pass_plan.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/work_folder.hpp"
#include "core/support/log.hpp"
#include "core/support/path_text.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

std::string four_digits(std::size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04zu", n);
  return buf;
}

class SinglePass final : public PlannedExport {
 public:
  SinglePass(std::vector<SourceClip> clips, const ExportInputs& inputs)
      : clips_(std::move(clips)),
        format_(run_format(clips_, inputs.quality)),
        sizes_(run_sizes(clips_.size(), clips_per_run(clips_))),
        work_(inputs.work),
        graph_(inputs.work / "filter_graph.txt"),
        extension_(path_utf8(utf8_path(inputs.request.output_path).extension())) {
    double offset = 0;
    for (std::size_t r = 0, first = 0; r < sizes_.size(); first += sizes_[r], ++r) {
      double length = 0;
      for (std::size_t i = first; i < first + sizes_[r]; ++i) length += held_length(clips_[i].clip);
      stages_.push_back({"encode", length});
      offsets_.push_back(offset);
      offset += length;
    }
    total_ = offset;
    // Joining copies the picture: little work beside the encoding.
    if (in_parts()) stages_.push_back({"join", total_ * 0.03});
  }

  // The filter graph is of no use once the export has ended, however it ended.
  ~SinglePass() override { remove_quietly(graph_); }

  std::vector<JobStage> stages(bool) const override { return stages_; }

  // One video; made in parts, the parts (their sound uncompressed, taken as 16-bit stereo)
  // and the joined video.
  double bytes_on_disk(double video_bytes) const override {
    if (!in_parts()) return video_bytes;
    const double pcm_bytes_per_second = format_.sound ? format_.sound->sample_rate * 2.0 * 2 : 0;
    return 2 * video_bytes + pcm_bytes_per_second * total_;
  }

  Rendering render(ExportJob& job, const fs::path& scratch,
                   const std::optional<fs::path>& subtitles) override {
    const fs::path into =
        subtitles ? scratch / ("temp_subtitled" + extension_) : scratch / "temp_merged.mp4";
    const Attempt made = encode(job, scratch, subtitles, into);
    if (made.stop) return Rendering::failed(*made.stop);
    if (made.ok) return Rendering::made(into);
    remove_quietly(into);
    // The runs with the notes failed: the driver asks again without them. Without them there
    // is nothing left to try.
    if (subtitles) return Rendering::without_notes();
    return Rendering::failed("Failed to merge clips.");
  }

 private:
  // One FFmpeg run: `ok` when it made its file; `stop` when the export ends here (cancelled,
  // FFmpeg not started, a file not written).
  struct Attempt {
    bool ok = false;
    std::optional<std::string> stop;
  };

  bool in_parts() const { return sizes_.size() > 1; }

  Attempt run(ExportJob& job, std::size_t stage, const std::vector<std::string>& args,
              double length) {
    const FfmpegRun done = job.run(stage, args, length);
    if (done.cancelled) return {false, kExportCancelled};
    if (!done.result.started()) return {false, "ffmpeg dont run: " + done.result.start_error};
    return {done.result.succeeded(), std::nullopt};
  }

  // Every run of the export, with or without the notes, into `into`.
  Attempt encode(ExportJob& job, const fs::path& scratch, const std::optional<fs::path>& subtitles,
                 const fs::path& into) {
    const std::optional<std::string> filter =
        subtitles ? std::optional(burn_in_filter(path_utf8(*subtitles))) : std::nullopt;
    std::vector<fs::path> parts;
    auto drop_parts = [&] {
      for (const auto& part : parts) remove_quietly(part);
    };
    for (std::size_t r = 0, first = 0; r < sizes_.size(); first += sizes_[r], ++r) {
      const std::vector<SourceClip> these(clips_.begin() + first,
                                          clips_.begin() + first + sizes_[r]);
      const fs::path target = in_parts() ? scratch / ("part_" + four_digits(r) + ".mov") : into;
      const SinglePassRun plan = encode_run(these, format_, filter, offsets_[r], in_parts(),
                                            path_utf8(graph_), path_utf8(target));
      if (auto error = write_text_file(graph_, plan.graph); !error.empty()) {
        drop_parts();
        return {false, error};
      }
      const Attempt made = run(job, r, plan.args, stages_[r].weight);
      if (made.stop || !made.ok) {
        remove_quietly(target);
        drop_parts();
        return made;
      }
      parts.push_back(target);
    }
    if (!in_parts()) return {true, std::nullopt};
    const fs::path list = work_ / "parts.txt";
    if (auto error = write_text_file(list, join_list_text(parts)); !error.empty()) {
      drop_parts();
      return {false, error};
    }
    const Attempt joined =
        run(job, sizes_.size(),
            join_parts_args(path_utf8(list), format_.sound.has_value(), path_utf8(into)), total_);
    // The parts are in the joined video now (or of no use after a failure).
    drop_parts();
    return joined;
  }

  std::vector<SourceClip> clips_;
  RunFormat format_;
  std::vector<std::size_t> sizes_;
  std::vector<JobStage> stages_;
  std::vector<double> offsets_;
  double total_ = 0;
  fs::path work_;
  fs::path graph_;
  std::string extension_;
};

}  // namespace

PlanOutcome plan_single_pass(const ExportInputs& inputs) {
  if (!inputs.sources.ffprobe) {
    log_line("ffprobe not found beside FFmpeg or on PATH: the export cuts and joins instead.");
    return {};
  }
  std::vector<SourceClip> clips;
  const auto& all = inputs.request.clips;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ExportClip& clip = all[i];
    if (!takes_part(clip)) continue;
    const SourceFile* source = inputs.sources.find(clip.video_path);
    // Unreadable, or nothing to show.
    if (!source || !source->facts || !source->facts->picture) {
      return {nullptr, "Failed to cut clip: " + std::to_string(i + 1)};
    }
    clips.push_back({clip, *source->facts->picture, source->facts->sound});
  }
  if (clips.empty()) return {nullptr, "No valid clips found."};
  return {std::make_unique<SinglePass>(std::move(clips), inputs), std::nullopt};
}

}  // namespace tivra::media
