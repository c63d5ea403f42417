/*
 * Decodes the bridge's seek-copy commands into jobs over the application's shared SeekCopies. Each
 * decoder checks its arguments at once and answers either the reader's failure or a job. The job
 * holds the copies' shared_ptr and the path by value, so it still works when it runs later.
 * app_seek_copies builds that object from the cache folder, the default limit, the background job
 * list, the event sink and an FFmpeg-based maker.
 */
#include "core/bridge/seek_copy_commands.hpp"

#include "core/app/identity.hpp"
#include "core/bridge/arg_reader.hpp"
#include "core/media/ffmpeg_locator.hpp"
#include "core/media/seek_copy.hpp"
#include "core/support/platform.hpp"

namespace tivra::bridge {
namespace fs = std::filesystem;

namespace {

fs::path copies_folder() {
  const auto cache = platform::app_cache_dir(app::kIdentifier);
  // Without an application cache folder, the copies go under the user's temporary folder, in
  // "cache".
  return (cache ? *cache : platform::user_temp_dir() / "cache") / "seek-copies";
}

// A command of one `path` argument.
Result<Job> on_path(const char* name, const CallArgs& args,
                    std::function<Answer(const std::string& path)> work) {
  ArgReader r(name, args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  // The path is copied into the job and work is moved there, so neither depends on the caller's
  // args.
  return Result<Job>::success([work = std::move(work), path] { return work(path); });
}

}  // namespace

std::shared_ptr<media::SeekCopies> app_seek_copies(std::shared_ptr<EventSink> events) {
  auto ffmpeg = []() -> Result<fs::path> {
    const media::LocatorResult found = media::locate_ffmpeg();
    // A missing FFmpeg becomes a failure that carries the locator's error text.
    if (!found.path) return Failure{found.error};
    return Result<fs::path>::success(*found.path);
  };
  return std::make_shared<media::SeekCopies>(copies_folder(), media::kSeekCopyDefaultLimit,
                                             media::background_jobs(), std::move(events),
                                             media::ffmpeg_seek_copy_maker(ffmpeg));
}

Result<Job> get_seek_copy(const CommandServices& services, const CallArgs& args) {
  return on_path("get_seek_copy", args, [copies = services.seek_copies](const std::string& path) {
    return Answer::success(media::seek_copy_json(path, copies->state(path)));
  });
}

Result<Job> request_seek_copy(const CommandServices& services, const CallArgs& args) {
  ArgReader r("request_seek_copy", args);
  std::string path;
  bool again = false;
  if (!r.text("path", path)) return r.failure();
  // "again" may be absent, which leaves it false; when present it must be a boolean, or the
  // reader's failure is answered.
  if (r.optional("again") && !r.boolean("again", again)) return r.failure();
  return Result<Job>::success([copies = services.seek_copies, path, again] {
    return Answer::success(media::seek_copy_json(path, copies->request(path, again)));
  });
}

Result<Job> cancel_seek_copy(const CommandServices& services, const CallArgs& args) {
  return on_path("cancel_seek_copy", args,
                 [copies = services.seek_copies](const std::string& path) {
                   return Answer::success(copies->cancel(path));
                 });
}

Result<Job> clear_seek_copies(const CommandServices& services, const CallArgs&) {
  return Result<Job>::success([copies = services.seek_copies] {
    const Result<std::uint64_t> freed = copies->clear();
    // A failed clear answers its error; otherwise the answer is the number of bytes it freed.
    if (!freed.ok()) return Answer::failure(freed.error());
    return Answer::success(Json{{"freedBytes", freed.value()}});
  });
}

Result<Job> get_seek_copies_usage(const CommandServices& services, const CallArgs&) {
  return Result<Job>::success([copies = services.seek_copies] {
    const media::SeekCopiesUsage usage = copies->usage();
    return Answer::success(
        Json{{"bytes", usage.bytes}, {"count", usage.count}, {"limitBytes", usage.limit}});
  });
}

}  // namespace tivra::bridge
