#include "core/media/highlight_export.hpp"

#include <cerrno>
#include <mutex>

#include "core/media/deliver.hpp"
#include "core/media/drawing_plan.hpp"
#include "core/media/export_engine.hpp"
#include "core/media/export_job.hpp"
#include "core/media/export_plan.hpp"
#include "core/media/export_space.hpp"
#include "core/media/export_target.hpp"
#include "core/media/subtitles.hpp"
#include "core/media/text.hpp"
#include "core/media/video_probe.hpp"
#include "core/media/work_folder.hpp"
#include "core/support/files.hpp"
#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

// Every export shares the one work folder.
std::mutex& work_folder_mutex() {
  static std::mutex m;
  return m;
}

bool any_takes_part(const std::vector<ExportClip>& clips) {
  for (const auto& clip : clips) {
    if (takes_part(clip)) return true;
  }
  return false;
}

// Each source of the clips that take part, once, with its size.
ExportSources source_sizes(const std::vector<ExportClip>& clips) {
  ExportSources sources;
  for (const auto& clip : clips) {
    if (!takes_part(clip) || sources.find(clip.video_path)) continue;
    SourceFile& file = sources.files[clip.video_path];
    if (const auto facts = files::file_facts(clip.video_path, true); facts && facts->regular) {
      file.bytes = facts->size;
    }
  }
  return sources;
}

// Reads what each source holds with ffprobe, when there is one; false when the export was
// cancelled meanwhile.
bool probe_sources(ExportSources& sources, const fs::path& ffmpeg, const CancelSwitch* cancel) {
  if (sources.probed) return true;
  sources.probed = true;
  sources.ffprobe = locate_ffprobe(ffmpeg);
  if (!sources.ffprobe) return true;
  for (auto& [path, file] : sources.files) {
    const ProbeResult probed = probe_video(*sources.ffprobe, path, cancel);
    if (probed.cancelled) return false;
    file.facts = probed.facts;
  }
  return true;
}

// The failure text of a run that failed; the operating system's text for a full disk when
// the output's disk was full as it ended, the likely reason.
std::string render_failure(const std::string& text, const ExportJob& job) {
  return job.disk_filled() ? os_error_text(ENOSPC) : text;
}

// The plan of the first engine that can make this export, or the failure text that ends it.
Result<std::unique_ptr<PlannedExport>> choose_plan(const ExportInputs& inputs,
                                                   ExportSources& sources, ExportJob& job,
                                                   ExportOutcome& outcome) {
  // Drawings need to know which sources have sound, whatever the engine.
  const bool drawings = any_drawings(inputs.request.clips);
  for (const ExportEngine engine : engines_to_try(inputs.request.engine)) {
    if ((engine_reads_sources(engine) || drawings) &&
        !probe_sources(sources, job.ffmpeg(), job.cancel())) {
      return Failure{kExportCancelled};
    }
    PlanOutcome planned = planner_of(engine)(inputs);
    if (planned.failure) return Failure{*planned.failure};
    if (planned.plan) {
      outcome.engine = engine;
      outcome.engine_fell_back = engine != inputs.request.engine;
      return Result<std::unique_ptr<PlannedExport>>::success(std::move(planned.plan));
    }
  }
  return Failure{"No valid clips found."};
}

// Why the output's disk cannot take the export, or none. The sources are probed for a closer
// estimate only when their whole files might not fit.
std::optional<std::string> space_refusal(const ExportInputs& inputs, ExportSources& sources,
                                         const PlannedExport& plan, const fs::path& folder,
                                         ExportJob& job) {
  const auto free = free_bytes(folder);
  if (!free) return std::nullopt;
  auto needed = [&](double video_bytes) { return bytes_to_ask(plan.bytes_on_disk(video_bytes)); };
  const auto& clips = inputs.request.clips;
  const auto most = most_video_bytes(clips, sources, inputs.quality);
  if (most && needed(*most) <= *free) return std::nullopt;
  if (!probe_sources(sources, job.ffmpeg(), job.cancel())) return std::string(kExportCancelled);
  const std::uintmax_t asked = needed(expected_video_bytes(clips, sources, inputs.quality));
  if (asked <= *free) return std::nullopt;
  return not_enough_space_text(path_text(folder), asked, *free);
}

// The video made by the plan in `scratch`: with the notes when there are any to burn in, else
// (or when they could not be burned in) without them; or the failure text.
Result<fs::path> make_video(PlannedExport& plan, ExportJob& job, const fs::path& scratch,
                            const std::optional<fs::path>& subtitles, bool& embedded) {
  embedded = false;
  if (subtitles) {
    const Rendering with_notes = plan.render(job, scratch, subtitles);
    if (with_notes.failure) return Failure{render_failure(*with_notes.failure, job)};
    if (with_notes.video) {
      embedded = true;
      return Result<fs::path>::success(*with_notes.video);
    }
  }
  const Rendering plain = plan.render(job, scratch, std::nullopt);
  if (plain.failure) return Failure{render_failure(*plain.failure, job)};
  if (!plain.video) return Failure{"Failed to merge clips."};
  return Result<fs::path>::success(*plain.video);
}

}  // namespace

fs::path export_work_folder(const fs::path& private_dir) {
  return private_dir / "tivra_desk_export";
}

ExportOutcome drive_export(const ExportRequest& asked, const fs::path& ffmpeg,
                           const fs::path& private_dir, const ExportHooks& hooks) {
  // The drawings' pictures are written into the work folder; the request notes where.
  ExportRequest request = asked;
  ExportOutcome outcome;
  outcome.output_path = request.output_path;
  auto fail = [&outcome](std::string text) {
    outcome.answer = Failure{std::move(text)};
    return outcome;
  };

  const Quality quality = quality_for(request.export_quality);
  std::lock_guard lock(work_folder_mutex());
  ArmedCancel armed(hooks.cancel);

  if (auto refusal = output_refusal(request.output_path, request.clips)) return fail(*refusal);
  const fs::path work = export_work_folder(private_dir);
  if (auto error = recreate_folder(work); !error.empty()) return fail(error);
  if (!any_takes_part(request.clips)) return fail("No valid clips found.");
  if (auto error = write_drawing_files(request.clips, work); !error.empty()) return fail(error);

  ExportJob job(ffmpeg, hooks);
  ExportSources sources = source_sizes(request.clips);
  const ExportInputs inputs{request, quality, sources, work};
  Result<std::unique_ptr<PlannedExport>> planned = choose_plan(inputs, sources, job, outcome);
  if (!planned.ok()) return fail(planned.error());
  PlannedExport& plan = *planned.value();

  // The videos on the way are made beside the output, on its disk, and delivered by a rename.
  const fs::path folder = output_folder(request.output_path);
  if (auto refusal = space_refusal(inputs, sources, plan, folder, job)) return fail(*refusal);

  const std::string subtitle_text = request.include_notes ? srt_text(request.clips) : "";
  // Notes asked for but none written: an export without subtitles.
  const bool burn_in = !subtitle_text.empty();
  const fs::path subtitles = work / "subtitles.srt";
  if (request.include_notes) {
    if (auto error = write_text_file(subtitles, subtitle_text); !error.empty()) return fail(error);
  }

  const Result<ScratchFolder> scratch = ScratchFolder::make_in(folder);
  if (!scratch.ok()) return fail(scratch.error());
  job.watch_disk(scratch.value().path());
  job.plan(plan.stages(burn_in));
  bool embedded = false;
  const Result<fs::path> video =
      make_video(plan, job, scratch.value().path(),
                 burn_in ? std::optional(subtitles) : std::nullopt, embedded);
  if (!video.ok()) return fail(video.error());
  if (job.cancelled()) return fail(kExportCancelled);

  // The subtitles beside the video first: should they fail, the output is still as it was.
  std::optional<fs::path> kept;
  if (burn_in) {
    Result<fs::path> written = keep_subtitles(subtitle_text, utf8_path(request.output_path));
    if (!written.ok()) return fail(written.error());
    kept = written.value();
  }
  if (const Result<void> delivered = deliver_made(video.value(), utf8_path(request.output_path));
      !delivered.ok()) {
    if (kept) remove_quietly(*kept);
    return fail(delivered.error());
  }

  if (!burn_in) {
    outcome.answer =
        Result<std::string>::success(report_without_notes(request.output_path, quality.label));
    return outcome;
  }
  outcome.subtitles = embedded ? SubtitlesOutcome::embedded : SubtitlesOutcome::separate;
  outcome.subtitles_path = path_text(subtitles);
  outcome.kept_subtitles_path = path_text(*kept);
  outcome.answer = Result<std::string>::success(
      report_with_notes(request.output_path, quality.label, *outcome.subtitles_path, embedded) +
      kept_subtitles_line(*outcome.kept_subtitles_path));
  return outcome;
}

Result<std::string> finish_export(const ExportHooks& hooks, const ExportOutcome& outcome) {
  if (hooks.finished) hooks.finished(outcome);
  return outcome.answer;
}

Result<std::string> run_highlight_export(const ExportRequest& request, const fs::path& ffmpeg,
                                         const fs::path& private_dir, const ExportHooks& hooks) {
  return finish_export(hooks, drive_export(request, ffmpeg, private_dir, hooks));
}

}  // namespace tivra::media
