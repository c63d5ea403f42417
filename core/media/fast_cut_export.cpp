#include "core/media/fast_cut_export.hpp"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "core/media/drawing_plan.hpp"
#include "core/media/fast_cut_plan.hpp"
#include "core/media/ffmpeg_run.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/work_folder.hpp"
#include "core/support/log.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

// The most of ffprobe's answer read: the packets of an hour of 60 fps video, and more.
constexpr std::size_t kMaxPacketListText = 256u << 20;

// Each piece's run copies or encodes; a copy writes little more than it reads.
constexpr double kCopyWeight = 0.05;

struct CutPiece {
  CutSegment segment;
  std::string source;
  double from = 0;     // the time of its first picture in the source
  double seconds = 0;  // its length in the video
};

struct ClipSource {
  std::vector<std::pair<double, double>> spans;
  ProbedStream stream;
};

std::string piece_name(std::size_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "piece_%05zu.ts", n);
  return buf;
}

// The shape and pictures of every source over the spans its clips take; none when a source
// cannot be read so.
std::optional<std::string> read_packets(const fs::path& ffprobe,
                                        std::map<std::string, ClipSource, std::less<>>& sources) {
  for (auto& [path, source] : sources) {
    std::string text;
    const FfmpegRun run = run_watched(ffprobe, fast_cut_probe_args(path, source.spans),
                                      Output::discard, RunWatch{}, [&](std::string_view piece) {
                                        if (text.size() < kMaxPacketListText) text.append(piece);
                                      });
    if (!run.result.succeeded()) return "ffprobe could not read " + path;
    auto probed = parse_fast_cut_probe(text);
    if (!probed || probed->frames.empty()) return "ffprobe found no pictures in " + path;
    if (probed->open_groups) return "the groups of pictures of " + path + " are open";
    source.stream = std::move(*probed);
  }
  return std::nullopt;
}

class FastCut final : public PlannedExport {
 public:
  FastCut(std::vector<CutPiece> pieces, std::vector<SoundSpan> sound,
          std::optional<SoundFacts> format, StreamShape shape, double fps, const fs::path& work)
      : pieces_(std::move(pieces)),
        sound_(std::move(sound)),
        sound_format_(std::move(format)),
        shape_(std::move(shape)),
        fps_(fps),
        list_(work / "fast_pieces.txt"),
        graph_(work / "fast_sound.txt") {
    for (const CutPiece& piece : pieces_) {
      const bool copy = piece.segment.kind == CutSegment::Kind::copy;
      stages_.push_back({copy ? "copy" : "encode", piece.seconds * (copy ? kCopyWeight : 1)});
      total_ += piece.seconds;
    }
    if (sound_format_) stages_.push_back({"sound", total_ * 0.1});
    stages_.push_back({"join", total_ * kCopyWeight});
  }

  ~FastCut() override {
    remove_quietly(list_);
    remove_quietly(graph_);
  }

  std::vector<JobStage> stages(bool) const override { return stages_; }

  // The pieces and the sound, then the joined video beside them.
  double bytes_on_disk(double video_bytes) const override { return 2 * video_bytes; }

  Rendering render(ExportJob& job, const fs::path& scratch,
                   const std::optional<fs::path>& subtitles) override {
    // Nothing is burned in by this engine; it is not chosen when there is.
    if (subtitles) return Rendering::without_notes();
    std::vector<std::pair<fs::path, double>> made;
    std::optional<fs::path> sound_file;
    auto drop = [&] {
      for (const auto& [path, seconds] : made) remove_quietly(path);
      if (sound_file) remove_quietly(*sound_file);
    };
    // The pieces and the sound are made side by side, as many runs at a time as there are
    // processors: most of a piece's time is FFmpeg starting, seeking and decoding up to the
    // cut, on one processor. The sound, the longest run, starts first.
    std::vector<ExportJob::StageRun> runs;
    if (sound_format_) {
      sound_file = scratch / "sound.m4a";
      const SoundRun plan = fast_cut_sound_run(sound_, sound_format_->sample_rate, layout(),
                                               graph_.string(), sound_file->string());
      if (auto error = write_text_file(graph_, plan.graph); !error.empty()) {
        return Rendering::failed(error);
      }
      runs.push_back({pieces_.size(), plan.args});
    }
    for (std::size_t n = 0; n < pieces_.size(); ++n) {
      const CutPiece& piece = pieces_[n];
      const fs::path path = scratch / piece_name(n);
      runs.push_back({n, piece.segment.kind == CutSegment::Kind::copy
                             ? copy_segment_args(piece.source, piece.from, piece.segment.count,
                                                 fps_, path.string())
                             : encode_segment_args(piece.source, piece.from, piece.segment.count,
                                                   fps_, shape_, path.string())});
      made.emplace_back(path, piece.seconds);
    }
    if (auto failed = job.run_together(runs, side_by_side())) {
      drop();
      return Rendering::failed(stop_text(*failed));
    }
    if (auto error = write_text_file(list_, timed_join_list_text(made)); !error.empty()) {
      drop();
      return Rendering::failed(error);
    }
    const fs::path joined = scratch / "temp_merged.mp4";
    const std::optional<std::string> sound_arg =
        sound_file ? std::optional(sound_file->string()) : std::nullopt;
    const auto stop = run(job, stages_.size() - 1,
                          fast_cut_join_args(list_.string(), sound_arg, joined.string()), total_);
    // The pieces are in the joined video now, or of no use after a failure.
    drop();
    if (stop) {
      remove_quietly(joined);
      return Rendering::failed(*stop);
    }
    return Rendering::made(joined);
  }

 private:
  // The failure text that ends the export after a run that did not make its file.
  static std::string stop_text(const FfmpegRun& done) {
    if (done.cancelled) return std::string(kExportCancelled);
    if (!done.result.started()) return "ffmpeg dont run: " + done.result.start_error;
    return "Failed to merge clips.";
  }

  // None when the run made its file; else the failure text that ends the export.
  static std::optional<std::string> run(ExportJob& job, std::size_t stage,
                                        const std::vector<std::string>& args, double seconds) {
    const FfmpegRun done = job.run(stage, args, seconds);
    if (done.cancelled || !done.result.succeeded()) return stop_text(done);
    return std::nullopt;
  }

  static std::size_t side_by_side() { return std::max(1u, std::thread::hardware_concurrency()); }

  std::string layout() const {
    if (!sound_format_->channel_layout.empty()) return sound_format_->channel_layout;
    return sound_format_->channels == 1 ? "mono" : "stereo";
  }

  std::vector<CutPiece> pieces_;
  std::vector<SoundSpan> sound_;
  std::optional<SoundFacts> sound_format_;
  StreamShape shape_;
  double fps_;
  fs::path list_;
  fs::path graph_;
  std::vector<JobStage> stages_;
  double total_ = 0;
};

PlanOutcome decline(const std::string& why) {
  log_line("The fast export cannot make this export (" + why + "): another engine makes it.");
  return {};
}

}  // namespace

PlanOutcome plan_fast_cut(const ExportInputs& inputs) {
  const ExportRequest& request = inputs.request;
  if (inputs.quality.scale_filter) return decline("the pictures are scaled");
  if (any_drawings(inputs.request.clips)) return decline("drawings are burned in");
  if (request.include_notes && !srt_text(request.clips).empty()) {
    return decline("the notes are burned in");
  }
  if (!inputs.sources.ffprobe) return decline("ffprobe was not found");

  std::map<std::string, ClipSource, std::less<>> sources;
  bool any_sound = false;
  bool all_sound = true;
  std::optional<SoundFacts> sound_format;
  for (const ExportClip& clip : request.clips) {
    if (!takes_part(clip)) continue;
    const SourceFile* file = inputs.sources.find(clip.video_path);
    if (!file || !file->facts || !file->facts->picture) return decline("a source cannot be read");
    // The copied pictures would lose the turn a player gives them.
    if (file->facts->picture->rotation != 0) return decline("the pictures are turned");
    const auto& sound = file->facts->sound;
    any_sound = any_sound || sound.has_value();
    all_sound = all_sound && sound.has_value();
    if (sound && !sound_format) sound_format = sound;
    // From well before the start, so the key frame before it is read too, to a little past
    // the end, so the picture after the clip is known.
    sources[clip.video_path].spans.emplace_back(clip.start - 1, clip.end + 1);
  }
  if (sources.empty()) return {nullptr, "No valid clips found."};
  if (any_sound != all_sound) return decline("some sources have sound and some have none");
  if (auto failed = read_packets(*inputs.sources.ffprobe, sources)) return decline(*failed);

  std::vector<StreamShape> shapes;
  for (const auto& [path, source] : sources) shapes.push_back(source.stream.shape);
  if (auto refusal = fast_cut_refusal(shapes)) return decline(*refusal);
  const StreamShape& shape = shapes.front();
  const double fps = *frames_per_second(shape.frame_rate);

  std::vector<CutPiece> pieces;
  std::vector<SoundSpan> sound;
  for (const ExportClip& clip : request.clips) {
    if (!takes_part(clip)) continue;
    const std::vector<FramePoint>& frames = sources.at(clip.video_path).stream.frames;
    const auto segments = plan_clip_segments(frames, fps, clip.start, clip.end);
    if (segments.empty()) return decline("a clip has no pictures");
    std::size_t count = 0;
    for (const CutSegment& segment : segments) {
      pieces.push_back({segment, clip.video_path, frames[segment.first].time,
                        static_cast<double>(segment.count) / fps});
      count += segment.count;
    }
    const double from = frames[segments.front().first].time;
    if (all_sound) sound.push_back({clip.video_path, from, from + count / fps});
  }
  return {
      std::make_unique<FastCut>(std::move(pieces), std::move(sound),
                                all_sound ? sound_format : std::nullopt, shape, fps, inputs.work),
      std::nullopt};
}

}  // namespace tivra::media
