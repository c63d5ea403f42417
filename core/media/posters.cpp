/*
 * Makes and caches poster frames. request answers at once from the cache folder, where a file
 * named from the path and file version is a finished poster. Otherwise it queues the job once and
 * starts a single detached worker when first needed. The worker takes jobs in order, runs FFmpeg
 * without holding the lock, updates the queued and failed sets, and emits a poster event with a
 * URL or null. All of this lives in Shared, held by both the maker and the worker.
 */
#include "core/media/posters.hpp"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "core/media/facts_cache.hpp"
#include "core/media/process.hpp"
#include "core/media/text.hpp"
#include "core/stream/allow_list.hpp"
#include "core/support/log.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

std::string poster_file_name(const std::string& path, const FileVersion& version) {
  // FNV-1a, 64 bits, over the path, a NUL, and the version's two numbers.
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::string_view bytes) {
    for (const unsigned char c : bytes) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
  };
  mix(path);
  // The NUL keeps the path and the version text from running together, so different pairs never
  // feed the same bytes.
  mix(std::string_view("\0", 1));
  mix(std::to_string(version.size) + ":" + std::to_string(version.modified_ns));
  char name[32];
  // Zero-padded to 16 hex digits, so every name has the same length.
  std::snprintf(name, sizeof name, "%016llx.jpg", static_cast<unsigned long long>(hash));
  return name;
}

double poster_time(std::optional<double> duration) {
  // The negated test also sends NaN to 0. 120 s of video gives 12.
  if (!duration || !(*duration > 0)) return 0;
  return *duration / 10;
}

std::vector<std::string> poster_args(const std::string& video, double seconds,
                                     const std::string& out) {
  char at[32];
  // -ss before -i seeks in the input. The -2 in the scale keeps the proportions with an even
  // height.
  std::snprintf(at, sizeof at, "%.3f", seconds);
  return {"-y",
          "-v",
          "error",
          "-ss",
          at,
          "-i",
          video,
          "-frames:v",
          "1",
          "-vf",
          "scale=" + std::to_string(kPosterWidth) + ":-2",
          "-q:v",
          "5",
          "-f",
          "image2",
          out};
}

struct PosterMaker::Shared {
  fs::path folder;
  std::shared_ptr<EventSink> events;
  FfmpegFinder ffmpeg;

  std::mutex mutex;
  std::condition_variable work;
  struct Job {
    std::string path;
    fs::path poster;
  };
  std::deque<Job> queue;
  std::set<fs::path> queued;  // posters queued or being made
  std::set<fs::path> failed;  // posters that could not be made, for this run
  bool worker_started = false;
  bool closing = false;

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      work.wait(lock, [&] { return closing || !queue.empty(); });
      // Checked before the queue, so jobs still waiting when the maker closes are never made.
      if (closing) return;
      Job job = std::move(queue.front());
      queue.pop_front();
      lock.unlock();
      const bool made = make(job);
      lock.lock();
      // Erased only after making, so a request for the same poster in the meantime is not queued
      // again.
      queued.erase(job.poster);
      if (!made) failed.insert(job.poster);
      lock.unlock();
      // Emitted without the lock, so a listener may call request without blocking on it.
      Json payload = {{"path", job.path}, {"url", nullptr}};
      if (made) {
        payload["url"] = stream::issue_stream_url(path_text(job.poster), stream::Issued::image);
      }
      events->emit(event_names::kVideoPoster, payload);
      lock.lock();
    }
  }

  bool make(const Job& job) {
    const auto program = ffmpeg();
    if (!program) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      log_line("⚠️ Poster folder could not be made: " + path_text(folder));
      return false;
    }
    // The facts give the duration that picks the frame.
    const auto facts = video_facts_of(job.path);
    if (!facts.ok()) return false;
    // Written beside, then renamed: a poster in the folder is always whole.
    fs::path part = job.poster;
    part += ".part";
    const RunResult run =
        run_process(program->string(),
                    poster_args(job.path, poster_time(facts.value().duration), path_text(part)),
                    Output::discard);
    // An FFmpeg run that succeeds but leaves no file, or an empty one, counts as failed.
    if (!run.succeeded() || !fs::is_regular_file(part, ec) || fs::file_size(part, ec) == 0) {
      fs::remove(part, ec);
      return false;
    }
    fs::rename(part, job.poster, ec);
    if (ec) fs::remove(part, ec);
    return !ec;
  }
};

PosterMaker::PosterMaker(fs::path folder, std::shared_ptr<EventSink> events, FfmpegFinder ffmpeg)
    : shared_(std::make_shared<Shared>()) {
  shared_->folder = std::move(folder);
  shared_->events = events ? std::move(events) : std::make_shared<DroppedEvents>();
  shared_->ffmpeg = std::move(ffmpeg);
}

PosterMaker::~PosterMaker() {
  std::lock_guard lock(shared_->mutex);
  shared_->closing = true;
  shared_->work.notify_all();
}

PosterState PosterMaker::request(const std::string& path) {
  const Result<FileVersion> version = file_version(path);
  if (!version.ok()) return {PosterState::Kind::missing, {}};
  const fs::path poster = shared_->folder / poster_file_name(path, version.value());
  std::error_code ec;
  if (fs::is_regular_file(poster, ec)) {
    return {PosterState::Kind::ready,
            stream::issue_stream_url(path_text(poster), stream::Issued::image)};
  }
  std::lock_guard lock(shared_->mutex);
  // A failed poster is not retried while this state lives. A changed file gets a new name, and so
  // a new try.
  if (shared_->failed.count(poster)) return {PosterState::Kind::failed, {}};
  // insert's second is false when the poster is already queued or being made, so each poster is
  // queued once and the worker is woken only for new work.
  if (shared_->queued.insert(poster).second) {
    shared_->queue.push_back({path, poster});
    if (!shared_->worker_started) {
      shared_->worker_started = true;
      // The worker holds the shared state itself, so it may outlive the maker.
      std::thread([shared = shared_] { shared->run(); }).detach();
    }
    shared_->work.notify_one();
  }
  return {PosterState::Kind::pending, {}};
}

}  // namespace tivra::media
