#include "core/bridge/commands.hpp"

#include <filesystem>
#include <system_error>

#include "core/bridge/arg_reader.hpp"
#include "core/bridge/export_progress.hpp"
#include "core/bridge/seek_copy_commands.hpp"
#include "core/bridge/video_commands.hpp"
#include "core/media/media_commands.hpp"
#include "core/stream/allow_list.hpp"
#include "core/support/log.hpp"

namespace tivra::bridge {
namespace {

using Decoded = Result<Job>;

Decoded job(Job work) {
  return Decoded::success(std::move(work));
}

Decoded file_exists(const CallArgs& args) {
  ArgReader r("file_exists", args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  return job([path] {
    log_line("🔍 Checking file exists: " + path);
    // Anything the file system reports metadata for counts, readable or not.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return Answer::success(!ec && status.type() != std::filesystem::file_type::not_found);
  });
}

Decoded get_video_stream_url(const CallArgs& args) {
  ArgReader r("get_video_stream_url", args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  return job([path] {
    log_line("🎬 Stream URL for: " + path);
    return Answer::success(stream::issue_stream_url(path));
  });
}

Decoded create_security_bookmark(const CallArgs& args) {
  ArgReader r("create_security_bookmark", args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  // On this platform no access grant is needed: the bookmark is the path itself.
  return job([path] { return Answer::success(path); });
}

Decoded resolve_security_bookmark(const CallArgs& args) {
  ArgReader r("resolve_security_bookmark", args);
  std::string bookmark;
  if (!r.text("bookmark", bookmark)) return r.failure();
  return job([bookmark] { return Answer::success(bookmark); });
}

// The export, reporting its progress and its end to the page through `events`.
Decoded export_highlight(const std::shared_ptr<EventSink>& events, const CallArgs& args) {
  ArgReader r("export_highlight", args);
  media::ExportRequest request;
  std::optional<std::string> engine;
  if (!r.export_clips("clips", request.clips) || !r.text("outputPath", request.output_path) ||
      !r.boolean("includeNotes", request.include_notes) ||
      !r.text("exportQuality", request.export_quality) || !r.optional_text("engine", engine)) {
    return r.failure();
  }
  if (engine == "single-pass") {
    request.engine = media::ExportEngine::single_pass;
  } else if (engine && *engine != "cut-join") {
    r.invalid("engine", "unknown engine `" + *engine + "`, expected `cut-join` or `single-pass`");
    return r.failure();
  }
  return job([request = std::move(request), events] {
    auto report = media::export_highlight(request, export_hooks(events));
    if (!report.ok()) return Answer::failure(report.error());
    return Answer::success(std::move(report).value());
  });
}

// Stops the running export, which then answers "Export cancelled."; answers whether one ran.
Decoded cancel_export(const CallArgs&) {
  return job([] { return Answer::success(media::cancel_export()); });
}

Decoded generate_video_thumbnails(const CallArgs& args) {
  ArgReader r("generate_video_thumbnails", args);
  std::string video_path;
  std::uint32_t interval = 0;
  if (!r.text("videoPath", video_path) || !r.unsigned32("intervalSeconds", interval)) {
    return r.failure();
  }
  return job([video_path, interval] {
    auto urls = media::generate_video_thumbnails(video_path, interval);
    if (!urls.ok()) return Answer::failure(urls.error());
    return Answer::success(Json(urls.value()));
  });
}

}  // namespace

void register_app_commands(Dispatcher& dispatcher, std::shared_ptr<EventSink> events) {
  if (!events) events = std::make_shared<DroppedEvents>();
  dispatcher.add_command("file_exists", file_exists);
  dispatcher.add_command("get_video_stream_url", get_video_stream_url);
  dispatcher.add_command("create_security_bookmark", create_security_bookmark);
  dispatcher.add_command("resolve_security_bookmark", resolve_security_bookmark);
  dispatcher.add_command("export_highlight",
                         [events](const CallArgs& args) { return export_highlight(events, args); });
  // Answered at once, while an export runs on the command worker.
  dispatcher.add_immediate_command("cancel_export", cancel_export);
  dispatcher.add_command("generate_video_thumbnails", generate_video_thumbnails);
  register_video_commands(dispatcher, events);
  register_seek_copy_commands(dispatcher, app_seek_copies(events));
}

}  // namespace tivra::bridge
