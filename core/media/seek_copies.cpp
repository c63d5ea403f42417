/*
 * Tracks the fast-seek copies, one for each file version as named by seek_copy_name, and drives
 * their making on a JobList. SeekCopies holds only a shared_ptr to Shared, which owns the folder,
 * the limit, the job list, the event sink, the maker and a mutex-guarded map of entries keyed by
 * copy name. request adds an entry and a job; the job list then reports back through on_job, which
 * updates the entry and emits kSeekCopyEvent. make writes into a ".part" file, renames it when
 * whole and then evicts the copies used longest ago. Whether a copy is ready is read from the
 * folder itself each time, not kept in an entry.
 */
#include "core/media/seek_copies.hpp"

#include <map>
#include <mutex>
#include <vector>

#include "core/media/facts_cache.hpp"
#include "core/media/ffmpeg_run.hpp"
#include "core/media/file_version.hpp"
#include "core/media/seek_copy.hpp"
#include "core/media/text.hpp"
#include "core/stream/allow_list.hpp"
#include "core/support/log.hpp"
#include "core/support/os_error.hpp"
#include "core/support/path_text.hpp"

namespace tivra::media {
namespace fs = std::filesystem;
using Kind = SeekCopyState::Kind;

// Every Kind has a case; the final return is reached only for a value outside the enumerators.
std::string_view seek_copy_kind_text(Kind kind) {
  switch (kind) {
    case Kind::none:
      return "none";
    case Kind::waiting:
      return "waiting";
    case Kind::making:
      return "making";
    case Kind::ready:
      return "ready";
    case Kind::failed:
      return "failed";
    case Kind::cancelled:
      return "cancelled";
    case Kind::missing:
      return "missing";
  }
  return "failed";
}

Json seek_copy_json(const std::string& path, const SeekCopyState& state) {
  Json out = Json::object();
  out["path"] = path;
  out["state"] = seek_copy_kind_text(state.kind);
  out["fraction"] = state.kind == Kind::making ? Json(state.fraction) : Json(nullptr);
  out["url"] = state.kind == Kind::ready ? Json(state.url) : Json(nullptr);
  out["error"] = state.kind == Kind::failed ? Json(state.error) : Json(nullptr);
  return out;
}

namespace {

constexpr std::string_view kPartSuffix = ".part";

// The finished copies in `folder` (none when it does not exist yet).
std::vector<StoredCopy> stored_copies(const fs::path& folder) {
  std::vector<StoredCopy> copies;
  std::error_code ec;
  // A missing or unreadable folder sets ec and gives an empty list. An error partway through ends
  // the walk with what was found so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = path_utf8(it->path().filename());
    // Only names of 16 hex digits plus ".mp4" pass, so parts and stray files are neither counted
    // against the limit nor removed by clear().
    if (!is_seek_copy_name(name)) continue;
    std::error_code stat_ec;
    if (!it->is_regular_file(stat_ec)) continue;
    StoredCopy copy;
    copy.name = name;
    copy.bytes = it->file_size(stat_ec);
    copy.last_used = it->last_write_time(stat_ec);
    copies.push_back(std::move(copy));
  }
  return copies;
}

// Parts left by a run that ended before its copy was done.
void remove_parts(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (path_utf8(it->path().filename()).ends_with(kPartSuffix)) {
      std::error_code rm;
      fs::remove(it->path(), rm);
    }
  }
}

}  // namespace

struct SeekCopies::Shared : std::enable_shared_from_this<SeekCopies::Shared> {
  fs::path folder;
  std::uint64_t limit = 0;
  std::shared_ptr<JobList> jobs;
  std::shared_ptr<EventSink> events;
  SeekCopyMaker maker;

  // What this run knows of each copy (by its file name): whose it is, and any job for it.
  struct Entry {
    std::string path;
    Kind kind = Kind::none;  // waiting, making, failed or cancelled; else none
    double fraction = 0;
    std::string error;
    std::optional<std::uint64_t> job;  // 0 while being put on the list
    bool cleared = false;              // its job was stopped by clear()
  };
  std::mutex mutex;
  std::map<std::string, Entry> entries;

  fs::path file_of(const std::string& name) const { return folder / name; }

  SeekCopyState ready_state(const std::string& name) {
    const fs::path file = file_of(name);
    // The copy's own modification time says when it was last used.
    std::error_code ec;
    // Touching the file makes it the newest for copies_to_evict, which orders by modification
    // time. A failed touch is ignored.
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    SeekCopyState state;
    state.kind = Kind::ready;
    state.url = stream::issue_stream_url(path_text(file), stream::Issued::generated);
    return state;
  }

  // The state of a known copy, under the lock.
  SeekCopyState state_of(const std::string& name, const Entry& entry) {
    SeekCopyState state;
    // While a job exists, its state comes from the entry; the folder is not consulted.
    if (entry.job) {
      state.kind = entry.kind == Kind::making ? Kind::making : Kind::waiting;
      state.fraction = entry.fraction;
      return state;
    }
    std::error_code ec;
    // A file on disk means ready, whatever the entry remembers. For example, a copy made in an
    // earlier run is ready even with a fresh entry.
    if (fs::is_regular_file(file_of(name), ec)) return ready_state(name);
    if (entry.kind == Kind::failed || entry.kind == Kind::cancelled) {
      state.kind = entry.kind;
      state.error = entry.error;
    }
    return state;
  }

  void emit(const std::string& path, const SeekCopyState& state) {
    events->emit(kSeekCopyEvent, seek_copy_json(path, state));
  }

  // The job list's news of the job that makes copy `name`.
  void on_job(const std::string& name, const JobInfo& info) {
    std::string path;
    SeekCopyState state;
    {
      std::lock_guard lock(mutex);
      auto it = entries.find(name);
      // News for a name with no entry is dropped.
      if (it == entries.end()) return;
      Entry& entry = it->second;
      path = entry.path;
      switch (info.state) {
        case JobState::waiting:
          // The job id is first known here. Until then request() leaves it at 0, and cancel()
          // refuses it.
          entry.job = info.id;
          entry.kind = Kind::waiting;
          break;
        case JobState::running:
          entry.kind = Kind::making;
          entry.fraction = info.fraction;
          break;
        case JobState::done:
          // The entry goes back to none; state_of then finds the renamed file and reports ready.
          entry.job.reset();
          entry.kind = Kind::none;
          break;
        case JobState::failed:
          entry.job.reset();
          entry.kind = Kind::failed;
          entry.error = info.error;
          log_line("⚠️ Fast-seek copy failed: " + path + ": " + info.error);
          break;
        case JobState::cancelled:
          entry.job.reset();
          // A cancel caused by clear() ends as none rather than cancelled, so a later request()
          // starts it again without `again`.
          entry.kind = entry.cleared ? Kind::none : Kind::cancelled;
          entry.cleared = false;
          break;
      }
      state = state_of(name, entry);
    }
    // The event is sent after the lock is released, so a sink that calls back into SeekCopies does
    // not block on the same mutex.
    emit(path, state);
  }

  // Makes copy `name` of `path`: into a part first, renamed when whole, then room is made.
  JobOutcome make(const std::string& name, const std::string& path, JobControl& control) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
      return JobOutcome::failed("The folder for fast-seek copies could not be made: " +
                                os_error_text(ec));
    // Leftover parts from an earlier run are cleared before this run writes its own.
    remove_parts(folder);
    fs::path part = file_of(name);
    part += std::string(kPartSuffix);
    JobOutcome outcome = maker(path, part, control);
    if (outcome.state == JobState::done) {
      // A maker that reports done but leaves no part, or an empty one, is turned into a failure.
      if (!fs::is_regular_file(part, ec) || fs::file_size(part, ec) == 0) {
        outcome = JobOutcome::failed("FFmpeg made no copy.");
      } else {
        // The copy appears under its final name only once it is whole.
        fs::rename(part, file_of(name), ec);
        if (ec) outcome = JobOutcome::failed("The copy could not be stored: " + os_error_text(ec));
      }
    }
    if (outcome.state != JobState::done) {
      // A failed removal is ignored; the outcome already says what went wrong.
      fs::remove(part, ec);
      return outcome;
    }
    // The new copy is kept while older ones go. For example, with a 20 GB limit, 19.5 GB stored
    // and a new 1 GB copy, 20.5 GB is too much, so the oldest are removed until at most 20 GB
    // remain.
    evict({name});
    return outcome;
  }

  // Removes the copies used longest ago until the rest fit in the limit.
  void evict(const std::vector<std::string>& keep) {
    std::vector<std::pair<std::string, SeekCopyState>> told;
    for (const std::string& gone : copies_to_evict(stored_copies(folder), limit, keep)) {
      std::error_code ec;
      fs::remove(file_of(gone), ec);
      log_line("🧹 Fast-seek copy removed to make room: " + gone);
      std::lock_guard lock(mutex);
      // Only entries without a job are told they now stand at none; copies with a job hear from
      // the job list instead.
      if (auto it = entries.find(gone); it != entries.end() && !it->second.job) {
        told.emplace_back(it->second.path, SeekCopyState{});
      }
    }
    // Events are sent once the loop is done, outside the lock.
    for (const auto& [path, state] : told) emit(path, state);
  }
};

SeekCopies::SeekCopies(fs::path folder, std::uint64_t limit, std::shared_ptr<JobList> jobs,
                       std::shared_ptr<EventSink> events, SeekCopyMaker maker)
    : shared_(std::make_shared<Shared>()) {
  shared_->folder = std::move(folder);
  shared_->limit = limit;
  shared_->jobs = std::move(jobs);
  // A null sink is replaced, so emit() never has to check for one.
  shared_->events = events ? std::move(events) : std::make_shared<DroppedEvents>();
  shared_->maker = std::move(maker);
}

SeekCopies::~SeekCopies() = default;

SeekCopyState SeekCopies::state(const std::string& path) {
  const Result<FileVersion> version = file_version(path);
  // A file whose version cannot be read is reported as missing, and no entry is made.
  if (!version.ok()) return {Kind::missing, 0, {}, {}};
  const std::string name = seek_copy_name(path, version.value());
  std::lock_guard lock(shared_->mutex);
  // The entry is made, or its path refreshed, so later news from on_job and clear() finds it.
  auto [it, added] = shared_->entries.try_emplace(name);
  it->second.path = path;
  return shared_->state_of(name, it->second);
}

SeekCopyState SeekCopies::request(const std::string& path, bool again) {
  const Result<FileVersion> version = file_version(path);
  if (!version.ok()) return {Kind::missing, 0, {}, {}};
  const std::string name = seek_copy_name(path, version.value());
  {
    std::lock_guard lock(shared_->mutex);
    auto [it, added] = shared_->entries.try_emplace(name);
    Shared::Entry& entry = it->second;
    entry.path = path;
    SeekCopyState now = shared_->state_of(name, entry);
    // Waiting, making and ready are returned unchanged. Failed and cancelled stay as they are
    // unless `again` is true.
    const bool asked_before = now.kind == Kind::failed || now.kind == Kind::cancelled;
    if (now.kind != Kind::none && !(asked_before && again)) return now;
    entry.kind = Kind::waiting;
    entry.error.clear();
    entry.fraction = 0;
    // A job value of 0 marks a job being added that has no id yet, so no second request adds
    // another.
    entry.job = 0;
  }
  // Outside the lock: the list tells the job's first state at once.
  std::weak_ptr<Shared> weak = shared_;
  JobRequest request;
  request.kind = std::string(kSeekCopyJobKind);
  request.name = path;
  request.lane = std::string(kBackgroundLane);
  request.on_change = [weak, name](const JobInfo& info) {
    if (auto shared = weak.lock()) shared->on_job(name, info);
  };
  shared_->jobs->add(std::move(request), [shared = shared_, name, path](JobControl& control) {
    return shared->make(name, path, control);
  });
  // The answer is built here rather than read back, because on_job may already have moved the
  // entry on.
  return {Kind::waiting, 0, {}, {}};
}

bool SeekCopies::cancel(const std::string& path) {
  const Result<FileVersion> version = file_version(path);
  if (!version.ok()) return false;
  const std::string name = seek_copy_name(path, version.value());
  std::optional<std::uint64_t> job;
  {
    std::lock_guard lock(shared_->mutex);
    if (auto it = shared_->entries.find(name); it != shared_->entries.end()) job = it->second.job;
  }
  // No entry, no job, or a job still at 0 gives false; otherwise the answer is whether the list
  // cancelled it.
  return job && *job != 0 && shared_->jobs->cancel(*job);
}

Result<std::uint64_t> SeekCopies::clear() {
  std::vector<std::uint64_t> running;
  std::vector<std::string> known_paths;
  {
    std::lock_guard lock(shared_->mutex);
    for (auto& [name, entry] : shared_->entries) {
      // Running or waiting jobs are marked so their cancel ends at none. Entries without a job
      // forget any failure. Entries still at 0 are left as they are.
      if (entry.job && *entry.job != 0) {
        entry.cleared = true;
        running.push_back(*entry.job);
      } else if (!entry.job) {
        entry.kind = Kind::none;
        entry.error.clear();
        known_paths.push_back(entry.path);
      }
    }
  }
  // The cancels happen outside the lock, since the job list's news comes through on_job, which
  // takes the same mutex.
  for (const std::uint64_t id : running) shared_->jobs->cancel(id);
  std::uint64_t freed = 0;
  std::error_code ec;
  if (!fs::exists(shared_->folder, ec)) return Result<std::uint64_t>::success(0);
  for (const StoredCopy& copy : stored_copies(shared_->folder)) {
    std::error_code rm;
    // Only files actually removed count toward the bytes freed, and the first removal error ends
    // the clear with a failure.
    if (fs::remove(shared_->file_of(copy.name), rm)) freed += copy.bytes;
    if (rm) return Failure{"A fast-seek copy could not be removed: " + os_error_text(rm)};
  }
  log_line("🧹 Fast-seek copies cleared: " + std::to_string(freed) + " bytes");
  for (const std::string& path : known_paths) shared_->emit(path, SeekCopyState{});
  return Result<std::uint64_t>::success(freed);
}

SeekCopiesUsage SeekCopies::usage() const {
  SeekCopiesUsage usage;
  usage.limit = shared_->limit;
  // The folder is read on each call, so parts being written are not counted.
  for (const StoredCopy& copy : stored_copies(shared_->folder)) {
    usage.bytes += copy.bytes;
    ++usage.count;
  }
  return usage;
}

SeekCopyMaker ffmpeg_seek_copy_maker(FfmpegLookup ffmpeg) {
  return [ffmpeg = std::move(ffmpeg)](const std::string& path, const fs::path& out,
                                      JobControl& control) -> JobOutcome {
    const Result<fs::path> program = ffmpeg();
    if (!program.ok()) return JobOutcome::failed(program.error());
    const Result<VideoFacts> facts = video_facts_of(path);
    if (!facts.ok()) return JobOutcome::failed(facts.error());
    const auto source = seek_copy_source(path, facts.value());
    if (!source) return JobOutcome::failed(std::string(kNotAVideo));
    const double seconds = facts.value().duration.value_or(0);
    if (seconds > 0) {
      std::error_code ec;
      const fs::space_info room = fs::space(out.parent_path(), ec);
      // The check is an estimate at kSeekCopyBytesPerSecond. A 3600-second video needs
      // 2,160,000,000 bytes, shown as "about 2.2 GB". An unknown duration or an unreadable free
      // space skips the check.
      const auto needed = static_cast<std::uint64_t>(seconds * kSeekCopyBytesPerSecond);
      if (!ec && room.available < needed) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "There is not enough free disk space for the copy (it needs about %.1f GB).",
                      static_cast<double>(needed) / 1e9);
        return JobOutcome::failed(text);
      }
    }
    RunWatch watch;
    // The known duration lets run_ffmpeg turn FFmpeg's output time into a fraction of the whole,
    // passed on to the job list.
    watch.known_seconds = seconds;
    watch.on_progress = [&control](double fraction) { control.progress(fraction); };
    watch.cancel = &control.cancel();
    const FfmpegRun run =
        run_ffmpeg(program.value(), seek_copy_args(*source, path_text(out)), watch);
    // Cancellation is checked first, so a run stopped on purpose is not reported as a failure.
    if (run.cancelled) return JobOutcome::cancelled();
    if (!run.result.started()) {
      return JobOutcome::failed("FFmpeg could not be started: " + run.result.start_error);
    }
    if (!run.result.succeeded()) {
      // An exit code is reported when the process exited; otherwise the signal that ended it is
      // reported.
      const std::string how = run.result.exit_code
                                  ? "exit code " + std::to_string(*run.result.exit_code)
                                  : "signal " + std::to_string(run.result.signal);
      return JobOutcome::failed("FFmpeg could not read the video to the end (" + how + ").");
    }
    return JobOutcome::done();
  };
}

}  // namespace tivra::media
