// Video facts kept per file version, and poster frames made in the background.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/bridge/video_facts_json.hpp"
#include "core/media/facts_cache.hpp"
#include "core/media/posters.hpp"
#include "core/stream/allow_list.hpp"
#include "core/stream/request.hpp"
#include "tests/core/media_real_ffmpeg.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;
using namespace std::chrono_literals;

// Each case sets both rate texts on a fresh PictureFacts and expects frame_rate_of to pick one:
// 30/1 with 0/0 gives 30, 0/0 with 24000/1001 gives about 23.976, 90000/1 with 60/1 gives 60, and
// texts that are empty, zero, negative or not numbers on both sides give no rate.
TEST(FrameRate, ReadFromRateTexts) {
  struct Case {
    std::string base, average;
    std::optional<double> expect;
  } cases[] = {
      {"25/1", "25/1", 25.0},
      {"30000/1001", "30000/1001", 30000.0 / 1001},
      {"30/1", "0/0", 30.0},
      {"50", "", 50.0},
      {"60000/1001", "", 60000.0 / 1001},
      // A time base in place of the rate: the average rate is used.
      {"90000/1", "60/1", 60.0},
      {"0/0", "24000/1001", 24000.0 / 1001},
      {"0/0", "0/0", std::nullopt},
      {"", "abc", std::nullopt},
      {"-25/1", "25/-1", std::nullopt},
  };
  for (const auto& c : cases) {
    PictureFacts picture;
    picture.frame_rate = c.base;
    picture.avg_frame_rate = c.average;
    // The two texts are streamed so a failing case names itself.
    EXPECT_EQ(frame_rate_of(picture), c.expect) << c.base << " " << c.average;
  }
}

TEST(FactsCache, ReadsAFileOncePerVersion) {
  TempFolder tmp;
  const fs::path file = tmp.path() / "a.mp4";
  write_file(file, "first");
  FactsCache cache;
  int asked = 0;
  double next_duration = 1;
  // The reader captures its counter and the duration by reference, so the test can count calls and
  // change what a fresh read would answer.
  const FactsReader reader = [&](const std::string&) {
    ++asked;
    VideoFacts facts;
    facts.duration = next_duration;
    return Result<VideoFacts>::success(facts);
  };
  EXPECT_EQ(*cache.facts_of(file.string(), reader).value().duration, 1);
  // The file is unchanged, so the second answer must still be 1 from the cache, and the reader
  // must have been asked only once.
  next_duration = 2;
  EXPECT_EQ(*cache.facts_of(file.string(), reader).value().duration, 1);
  EXPECT_EQ(asked, 1);

  // A new version (another size and time) is read again.
  write_file(file, "second, longer");
  // The time is moved on by five seconds as well as the size being changed, so the version differs
  // in both parts.
  fs::last_write_time(file, fs::last_write_time(file) + 5s);
  EXPECT_EQ(*cache.facts_of(file.string(), reader).value().duration, 2);
  EXPECT_EQ(asked, 2);

  // A missing file answers the system's text without asking the reader.
  const auto missing = cache.facts_of((tmp.path() / "gone.mp4").string(), reader);
  ASSERT_FALSE(missing.ok());
  // The error is the system's message for error number 2, in this exact form, and the reader is
  // never called.
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  EXPECT_EQ(asked, 2);
}

// The first answer, ffprobe missing, is not kept, so the second call reads again; the "not a
// video" answer is kept, so the third call reads nothing and the count stays at 2.
TEST(FactsCache, KeepsNotAVideoButAsksAgainWhenFfprobeWasMissing) {
  TempFolder tmp;
  const fs::path text = tmp.path() / "notes.txt";
  write_file(text, "not a video");
  FactsCache cache;
  int asked = 0;
  std::string failure(kNoFfprobe);
  const FactsReader reader = [&](const std::string&) {
    ++asked;
    return Result<VideoFacts>(Failure{failure});
  };
  EXPECT_EQ(cache.facts_of(text.string(), reader).error(), kNoFfprobe);
  failure = kNotAVideo;
  EXPECT_EQ(cache.facts_of(text.string(), reader).error(), kNotAVideo);
  EXPECT_EQ(cache.facts_of(text.string(), reader).error(), kNotAVideo);
  EXPECT_EQ(asked, 2);
}

// The name is always 20 characters with ".jpg" at the end. The same path and version give the same
// name, while another path, a size one larger or a time one nanosecond later each give a different
// name.
TEST(Posters, NamedPerFileVersion) {
  const FileVersion v{1000, 1'700'000'000'000'000'000};
  const std::string name = poster_file_name("/v/a.mp4", v);
  EXPECT_EQ(name.size(), 20u);
  EXPECT_TRUE(name.ends_with(".jpg"));
  EXPECT_EQ(poster_file_name("/v/a.mp4", v), name);
  EXPECT_NE(poster_file_name("/v/b.mp4", v), name);
  EXPECT_NE(poster_file_name("/v/a.mp4", {1001, v.modified_ns}), name);
  EXPECT_NE(poster_file_name("/v/a.mp4", {v.size, v.modified_ns + 1}), name);
}

// The poster is taken a tenth of the way in, so 600 s gives 60, and no duration or zero gives 0.
// In the arguments the time is rounded to three decimals, so 12.3456 becomes "12.346". The path
// with a space stays one argument.
TEST(Posters, TakenATenthIntoTheVideo) {
  EXPECT_DOUBLE_EQ(poster_time(600.0), 60.0);
  EXPECT_DOUBLE_EQ(poster_time(std::nullopt), 0.0);
  EXPECT_DOUBLE_EQ(poster_time(0.0), 0.0);
  EXPECT_EQ(poster_args("/v/a b.mp4", 12.3456, "/c/p.jpg"),
            (std::vector<std::string>{"-y", "-v", "error", "-ss", "12.346", "-i", "/v/a b.mp4",
                                      "-frames:v", "1", "-vf", "scale=320:-2", "-q:v", "5", "-f",
                                      "image2", "/c/p.jpg"}));
}

// Waits for the poster events of a maker.
class PosterEvents final : public EventSink {
 public:
  // Only poster events are kept, but every event wakes the waiters, which then check the count
  // again.
  void emit(std::string_view name, const Json& payload) override {
    std::lock_guard lock(mutex_);
    if (name == event_names::kVideoPoster) events_.push_back(payload);
    arrived_.notify_all();
  }
  std::vector<Json> wait_for(std::size_t count) {
    std::unique_lock lock(mutex_);
    // The wait gives up after 60 s and returns whatever has arrived, so callers must check the
    // size themselves.
    arrived_.wait_for(lock, 60s, [&] { return events_.size() >= count; });
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Json> events_;
};

class RealPosters : public RealFfmpeg {};

TEST_F(RealPosters, FactsOfARealVideoAndOfAFileThatIsNone) {
  // The video is made without sound, so the JSON below must show no audio codec and hasSound
  // false.
  const fs::path video = make_video("silent 25.mp4", 2, 25, false);
  const auto facts = video_facts_of(video.string());
  ASSERT_TRUE(facts.ok()) << facts.error();
  const Json json = bridge::video_facts_json(facts.value());
  EXPECT_EQ(json["width"], 320);
  EXPECT_EQ(json["height"], 240);
  EXPECT_EQ(json["frameRate"], 25.0);
  EXPECT_EQ(json["videoCodec"], "h264");
  EXPECT_EQ(json["audioCodec"], nullptr);
  EXPECT_EQ(json["hasSound"], false);
  EXPECT_NEAR(json["duration"].get<double>(), 2.0, 0.1);

  // The name ends in .mp4, but the content is text, so the file must still be judged not a video.
  const fs::path text = tmp_.path() / "notes.mp4";
  write_file(text, "these are notes, not a video");
  EXPECT_EQ(video_facts_of(text.string()).error(), kNotAVideo);
}

TEST_F(RealPosters, MadeOnceInTheBackgroundAndServedUnderAnIssuedUrl) {
  const fs::path video = make_video("match.mp4", 3);
  const fs::path text = tmp_.path() / "notes.mp4";
  write_file(text, "not a video");
  const fs::path folder = tmp_.path() / "cache" / "posters";
  auto events = std::make_shared<PosterEvents>();
  PosterMaker maker(folder, events, [this] { return std::optional(ffmpeg_); });

  // A missing file is answered at once, while a readable one is queued and answered as pending.
  EXPECT_EQ(maker.request((tmp_.path() / "gone.mp4").string()).kind, PosterState::Kind::missing);
  EXPECT_EQ(maker.request(video.string()).kind, PosterState::Kind::pending);
  // Asked again while it is made: still one poster in the making.
  EXPECT_EQ(maker.request(video.string()).kind, PosterState::Kind::pending);
  EXPECT_EQ(maker.request(text.string()).kind, PosterState::Kind::pending);

  // The checks below expect the video's event before the text's event.
  const auto got = events->wait_for(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["path"], video.string());
  ASSERT_TRUE(got[0]["url"].is_string());
  EXPECT_EQ(got[1]["path"], text.string());
  EXPECT_EQ(got[1]["url"], nullptr);

  const PosterState ready = maker.request(video.string());
  ASSERT_EQ(ready.kind, PosterState::Kind::ready);
  EXPECT_EQ(ready.url, got[0]["url"].get<std::string>());
  EXPECT_EQ(maker.request(text.string()).kind, PosterState::Kind::failed);

  // One whole JPEG, 320 wide with the picture's proportions, nothing half-written beside it.
  std::vector<fs::path> files;
  // Exactly one file must remain: the failed text leaves nothing behind, and no temporary file is
  // left beside the poster.
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".jpg");
  EXPECT_EQ(size(files[0]), "320,240\n");
  EXPECT_EQ(stream::issued_as(files[0].string()), stream::Issued::image);

  // Served as the picture it is (a web view shows nothing for an image labelled a video);
  // the video itself stays video/mp4.
  auto content_type = [](const std::string& url) {
    std::vector<std::string> log;
    // The fixed scheme, host and port prefix is cut off so that only the path and query are passed
    // as the request target, together with a matching Host header.
    const auto target = url.substr(std::string("http://127.0.0.1:48765").size());
    const stream::Reply reply = stream::answer_request(target, {{"Host", "127.0.0.1:48765"}}, log);
    EXPECT_EQ(reply.status, 200u) << url;
    for (const auto& [name, value] : reply.headers) {
      if (name == "Content-Type") return value;
    }
    return std::string();
  };
  EXPECT_EQ(content_type(ready.url), "image/jpeg");
  EXPECT_EQ(content_type(stream::issue_stream_url(video.string())), "video/mp4");
}

}  // namespace
}  // namespace tivra::media
