#include "core/bridge/commands.hpp"

#include <filesystem>
#include <system_error>

#include "core/app/identity.hpp"
#include "core/bridge/arg_reader.hpp"
#include "core/bridge/export_progress.hpp"
#include "core/bridge/library_commands.hpp"
#include "core/bridge/seek_copy_commands.hpp"
#include "core/bridge/video_facts_json.hpp"
#include "core/media/facts_cache.hpp"
#include "core/media/ffmpeg_locator.hpp"
#include "core/media/media_commands.hpp"
#include "core/media/saved_frame.hpp"
#include "core/stream/allow_list.hpp"
#include "core/support/event_names.hpp"
#include "core/support/log.hpp"
#include "core/support/platform.hpp"
#include "core/support/text_file.hpp"

namespace tivra::bridge {
namespace {

using Decoded = Result<Job>;

Decoded job(Job work) {
  return Decoded::success(std::move(work));
}

// Files ------------------------------------------------------------------------------------

Decoded file_exists(const CommandServices&, const CallArgs& args) {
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

Decoded create_security_bookmark(const CommandServices&, const CallArgs& args) {
  ArgReader r("create_security_bookmark", args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  // On this platform no access grant is needed: the bookmark is the path itself.
  return job([path] { return Answer::success(path); });
}

Decoded resolve_security_bookmark(const CommandServices&, const CallArgs& args) {
  ArgReader r("resolve_security_bookmark", args);
  std::string bookmark;
  if (!r.text("bookmark", bookmark)) return r.failure();
  return job([bookmark] { return Answer::success(bookmark); });
}

// The file's text (UTF-8, at most 50 MB); only a path an open dialog answered.
Decoded read_text_file(const CommandServices& services, const CallArgs& args) {
  ArgReader r("read_text_file", args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  return job([chosen = services.chosen_files, path] {
    if (!chosen->may_read(path)) {
      return Answer::failure("This file was not chosen in an open dialog: " + path);
    }
    auto text = tivra::read_text_file(path);
    if (!text.ok()) return Answer::failure(text.error());
    return Answer::success(Json(std::move(text).value()));
  });
}

// Replaces the file with the text in one step; only a path a save dialog answered; null.
Decoded write_text_file(const CommandServices& services, const CallArgs& args) {
  ArgReader r("write_text_file", args);
  std::string path;
  std::string text;
  if (!r.text("path", path) || !r.text("text", text)) return r.failure();
  return job([chosen = services.chosen_files, path, text = std::move(text)] {
    if (!chosen->may_write(path)) {
      return Answer::failure("This file was not chosen in a save dialog: " + path);
    }
    auto written = tivra::write_text_file(path, text);
    if (!written.ok()) return Answer::failure(written.error());
    return Answer::success(nullptr);
  });
}

// The waiting offered files as an array of texts; empties the list.
Decoded take_offered_files(const CommandServices& services, const CallArgs&) {
  return job([files = services.offered_files] { return Answer::success(Json(files->take())); });
}

// Videos -----------------------------------------------------------------------------------

Decoded get_video_stream_url(const CommandServices&, const CallArgs& args) {
  ArgReader r("get_video_stream_url", args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  return job([path] {
    log_line("🎬 Stream URL for: " + path);
    return Answer::success(stream::issue_stream_url(path));
  });
}

// What a video file holds, read with ffprobe and kept per file version.
Decoded get_video_facts(const CommandServices&, const CallArgs& args) {
  ArgReader r("get_video_facts", args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  return job([path] {
    const auto facts = media::video_facts_of(path);
    if (!facts.ok()) return Answer::failure(facts.error());
    return Answer::success(video_facts_json(facts.value()));
  });
}

const char* kind_text(media::PosterState::Kind kind) {
  switch (kind) {
    case media::PosterState::Kind::ready:
      return "ready";
    case media::PosterState::Kind::pending:
      return "pending";
    case media::PosterState::Kind::missing:
      return "missing";
    case media::PosterState::Kind::failed:
      return "failed";
  }
  return "failed";
}

// {"state", "url"}: a poster frame's URL once made; made in the background, announced by the
// poster event.
Decoded get_video_poster(const CommandServices& services, const CallArgs& args) {
  ArgReader r("get_video_poster", args);
  std::string path;
  if (!r.text("path", path)) return r.failure();
  return job([posters = services.posters, path] {
    const media::PosterState state = posters->request(path);
    Json out = {{"state", kind_text(state.kind)}, {"url", nullptr}};
    if (state.kind == media::PosterState::Kind::ready) out["url"] = state.url;
    return Answer::success(out);
  });
}

Decoded generate_video_thumbnails(const CommandServices&, const CallArgs& args) {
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

// Exports ----------------------------------------------------------------------------------

// The export, reporting its progress and its end to the page.
Decoded export_highlight(const CommandServices& services, const CallArgs& args) {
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
  } else if (engine == "fast") {
    request.engine = media::ExportEngine::fast;
  } else if (engine && *engine != "cut-join") {
    r.invalid("engine",
              "unknown engine `" + *engine + "`, expected `cut-join`, `single-pass` or `fast`");
    return r.failure();
  }
  return job([request = std::move(request), events = services.events] {
    auto report = media::export_highlight(request, export_hooks(events));
    if (!report.ok()) return Answer::failure(report.error());
    return Answer::success(std::move(report).value());
  });
}

// "Save frame…": the video's picture at `time` at its own size with the drawing `image` (a
// transparent PNG in base64, absent for none) over it, as PNG at a path a save dialog answered;
// answers the path.
Decoded save_frame(const CommandServices& services, const CallArgs& args) {
  ArgReader r("save_frame", args);
  media::SavedFrame frame;
  if (!r.text("videoPath", frame.video_path) || !r.seconds("time", frame.time) ||
      !r.optional_png("image", frame.drawing_png) || !r.text("outputPath", frame.output_path)) {
    return r.failure();
  }
  return job([chosen = services.chosen_files, frame = std::move(frame)] {
    if (!chosen->may_write(frame.output_path)) {
      return Answer::failure("This file was not chosen in a save dialog: " + frame.output_path);
    }
    log_line("🖼️ Saving the frame at " + std::to_string(frame.time) + " s of " +
             frame.video_path);
    auto saved = media::save_frame(frame);
    if (!saved.ok()) return Answer::failure(saved.error());
    return Answer::success(std::move(saved).value());
  });
}

// Stops the running export, which then answers "Export cancelled."; answers whether one ran.
Decoded cancel_export(const CommandServices&, const CallArgs&) {
  return job([] { return Answer::success(media::cancel_export()); });
}

// The window -------------------------------------------------------------------------------

// Closes the window for good, without running the page's closing work again (the page has
// done it); answers whether there was a window to close.
Decoded close_window(const CommandServices& services, const CallArgs&) {
  return job([window = services.window] { return Answer::success(window->close()); });
}

// The table -------------------------------------------------------------------------------

constexpr Command kCommands[] = {
    {"file_exists", Lane::command, file_exists},
    {"create_security_bookmark", Lane::command, create_security_bookmark},
    {"resolve_security_bookmark", Lane::command, resolve_security_bookmark},
    {"read_text_file", Lane::command, read_text_file},
    {"write_text_file", Lane::command, write_text_file},
    {"take_offered_files", Lane::command, take_offered_files},
    {"get_video_stream_url", Lane::command, get_video_stream_url},
    {"get_video_facts", Lane::command, get_video_facts},
    // A poster being made never waits behind an export, nor holds one up.
    {"get_video_poster", Lane::immediate, get_video_poster},
    {"generate_video_thumbnails", Lane::command, generate_video_thumbnails},
    {"save_frame", Lane::command, save_frame},
    // Minutes of work: on a lane of its own, so stream URLs, video facts, text files and
    // dialogs answer while it runs; a second export waits for the first.
    {"export_highlight", Lane::exports, export_highlight},
    // Answered while an export runs.
    {"cancel_export", Lane::immediate, cancel_export},
    // The fast-seek copies: none of them waits behind an export, nor holds one up.
    {"get_seek_copy", Lane::immediate, get_seek_copy},
    {"request_seek_copy", Lane::immediate, request_seek_copy},
    {"cancel_seek_copy", Lane::immediate, cancel_seek_copy},
    {"clear_seek_copies", Lane::immediate, clear_seek_copies},
    {"get_seek_copies_usage", Lane::immediate, get_seek_copies_usage},
    // The team library: the user's choice of library and the server's password.
    {"get_library_settings", Lane::command, get_library_settings},
    {"set_library_settings", Lane::command, set_library_settings},
    {"store_library_password", Lane::command, store_library_password},
    {"library_url", Lane::command, library_url},
    {"close_window", Lane::immediate, close_window},
};

std::filesystem::path poster_folder() {
  const auto cache = platform::app_cache_dir(app::kIdentifier);
  return (cache ? *cache : platform::user_temp_dir() / "cache") / "posters";
}

}  // namespace

std::shared_ptr<CommandServices> make_command_services(std::shared_ptr<EventSink> events) {
  auto services = std::make_shared<CommandServices>();
  services->events = events ? std::move(events) : std::make_shared<DroppedEvents>();
  services->chosen_files = std::make_shared<ChosenFiles>();
  services->offered_files = std::make_shared<OfferedFiles>(services->events);
  services->posters = std::make_shared<media::PosterMaker>(
      poster_folder(), services->events, [] { return media::locate_ffmpeg().path; });
  services->seek_copies = app_seek_copies(services->events);
  services->window = std::make_shared<WindowCloser>();
  return services;
}

std::span<const Command> command_table() {
  return kCommands;
}

void add_commands(Dispatcher& dispatcher, std::span<const Command> table,
                  std::shared_ptr<const CommandServices> services) {
  for (const Command& command : table) {
    dispatcher.add_command(std::string(command.name), command.lane,
                           [services, decode = command.decode](const CallArgs& args) {
                             return decode(*services, args);
                           });
  }
}

}  // namespace tivra::bridge
