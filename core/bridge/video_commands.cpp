/*
 * Registers the page's video commands. get_video_facts reads a file's facts and converts them with
 * video_facts_json. get_video_poster asks one PosterMaker, shared by every call, for a poster's
 * state. That maker is built once, at registration, with its folder, the event sink and a function
 * that answers ffmpeg's path.
 */
#include "core/bridge/video_commands.hpp"

#include "core/app/identity.hpp"
#include "core/bridge/arg_reader.hpp"
#include "core/media/ffmpeg_locator.hpp"
#include "core/media/posters.hpp"
#include "core/support/platform.hpp"

namespace tivra::bridge {
namespace fs = std::filesystem;

Json video_facts_json(const media::VideoFacts& facts) {
  Json out = Json::object();
  // Each fact left unknown becomes null, and width, height and frame rate are all null when
  // `picture` is empty.
  out["duration"] = facts.duration ? Json(*facts.duration) : Json(nullptr);
  const auto& picture = facts.picture;
  out["width"] = picture ? Json(picture->shown_width()) : Json(nullptr);
  out["height"] = picture ? Json(picture->shown_height()) : Json(nullptr);
  const auto rate = picture ? media::frame_rate_of(*picture) : std::nullopt;
  out["frameRate"] = rate ? Json(*rate) : Json(nullptr);
  out["videoCodec"] = picture && !picture->codec.empty() ? Json(picture->codec) : Json(nullptr);
  out["audioCodec"] =
      facts.sound && !facts.sound->codec.empty() ? Json(facts.sound->codec) : Json(nullptr);
  out["hasSound"] = facts.has_audio();
  return out;
}

namespace {

fs::path poster_folder() {
  const auto cache = platform::app_cache_dir(app::kIdentifier);
  // Without an application cache folder, posters go under the user's temporary folder in
  // "cache/posters".
  return (cache ? *cache : platform::user_temp_dir() / "cache") / "posters";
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
  // Reached only by a value outside the four listed kinds, which is reported as "failed".
  return "failed";
}

}  // namespace

void register_video_commands(Dispatcher& dispatcher, std::shared_ptr<EventSink> events) {
  dispatcher.add_command("get_video_facts", [](const CallArgs& args) -> Result<Job> {
    ArgReader r("get_video_facts", args);
    std::string path;
    if (!r.text("path", path)) return r.failure();
    return Result<Job>::success([path] {
      const auto facts = media::video_facts_of(path);
      if (!facts.ok()) return Answer::failure(facts.error());
      return Answer::success(video_facts_json(facts.value()));
    });
  });

  // A function is handed over instead of a path found now, so looking up ffmpeg is left to the
  // poster maker.
  auto posters = std::make_shared<media::PosterMaker>(poster_folder(), std::move(events),
                                                      [] { return media::locate_ffmpeg().path; });
  // Answered at once: a poster being made never waits behind an export, nor holds one up.
  dispatcher.add_immediate_command(
      "get_video_poster", [posters](const CallArgs& args) -> Result<Job> {
        ArgReader r("get_video_poster", args);
        std::string path;
        if (!r.text("path", path)) return r.failure();
        return Result<Job>::success([posters, path] {
          const media::PosterState state = posters->request(path);
          // "url" stays null unless the poster is ready, e.g. {"state": "pending", "url": null}.
          Json out = {{"state", kind_text(state.kind)}, {"url", nullptr}};
          if (state.kind == media::PosterState::Kind::ready) out["url"] = state.url;
          return Answer::success(out);
        });
      });
}

}  // namespace tivra::bridge
