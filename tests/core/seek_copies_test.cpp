// Fast-seek copies without FFmpeg: their names, sizes and arguments, which ones go when the
// folder is full, the background job list, and the store that puts copies on it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/media/ffmpeg_run.hpp"
#include "core/media/job_list.hpp"
#include "core/media/seek_copies.hpp"
#include "core/media/seek_copy.hpp"
#include "tests/core/media_test_support.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;
using namespace std::chrono_literals;

TEST(SeekCopy, NamedPerFileVersion) {
  const FileVersion v{1000, 1'700'000'000'000'000'000};
  const std::string name = seek_copy_name("/v/a.mp4", v);
  EXPECT_TRUE(is_seek_copy_name(name)) << name;
  EXPECT_EQ(seek_copy_name("/v/a.mp4", v), name);
  EXPECT_NE(seek_copy_name("/v/b.mp4", v), name);
  EXPECT_NE(seek_copy_name("/v/a.mp4", {1001, v.modified_ns}), name);
  EXPECT_NE(seek_copy_name("/v/a.mp4", {v.size, v.modified_ns + 1}), name);
  // A path and a version that would read the same run together are still told apart.
  EXPECT_NE(seek_copy_name("/v/a1", {0, 5}), seek_copy_name("/v/a", {10, 5}));
  for (const char* other : {"0123456789abcdef.mp4.part", "0123456789ABCDEF.mp4",
                            "0123456789abcde.mp4", "index.json", "0123456789abcdefg.mp4"}) {
    EXPECT_FALSE(is_seek_copy_name(other)) << other;
  }
}

TEST(SeekCopy, PictureSizeKeepsTheProportionsWithTheShorterSideAt540) {
  struct Case {
    int width, height;
    PictureSize expect;
  } cases[] = {
      {1920, 1080, {960, 540}}, {3840, 2160, {960, 540}}, {1280, 720, {960, 540}},
      {1080, 1920, {540, 960}},  // upright
      {1440, 1080, {720, 540}},  // stored narrow (shown wider by its pixel shape)
      {720, 576, {676, 540}},   {640, 360, {640, 360}},  // smaller: kept
      {641, 361, {640, 360}},                            // odd: made even
      {1920, 817, {1270, 540}}, {3, 1, {6, 2}},           {0, 1080, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seek_copy_size(c.width, c.height), c.expect) << c.width << "x" << c.height;
  }
}

TEST(SeekCopy, FfmpegArguments) {
  SeekCopySource source;
  source.path = "/v/match one.mkv";
  source.picture_index = 1;
  source.shown = {1920, 1080};
  source.sound_index = 0;
  source.sound_codec = "aac";
  const std::vector<std::string> head = {
      "-y", "-v", "error", "-nostdin", "-copyts", "-i", "/v/match one.mkv", "-map", "0:1"};
  const std::vector<std::string> picture = {"-map_metadata",
                                            "-1",
                                            "-map_chapters",
                                            "-1",
                                            "-vf",
                                            "scale=960:540:flags=bilinear",
                                            "-c:v",
                                            "libx264",
                                            "-preset",
                                            "ultrafast",
                                            "-crf",
                                            "23",
                                            "-pix_fmt",
                                            "yuv420p",
                                            "-force_key_frames",
                                            "expr:gte(t,n_forced*0.5)",
                                            "-fps_mode",
                                            "passthrough",
                                            "-enc_time_base:v",
                                            "-1"};
  const std::vector<std::string> tail = {"-movflags", "+faststart", "-f", "mp4", "/c/x.part"};
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // AAC (and MP3) sound is copied as it is.
  EXPECT_EQ(seek_copy_args(source, "/c/x.part"),
            join({head, {"-map", "0:0"}, picture, {"-c:a", "copy"}, tail}));
  // Other sound is made AAC, which every player plays.
  source.sound_codec = "pcm_s16le";
  EXPECT_EQ(seek_copy_args(source, "/c/x.part"),
            join({head, {"-map", "0:0"}, picture, {"-c:a", "aac", "-b:a", "160k"}, tail}));
  // No sound: none is asked for.
  source.sound_index.reset();
  EXPECT_EQ(seek_copy_args(source, "/c/x.part"), join({head, picture, tail}));
}

TEST(SeekCopy, EvictsTheCopiesUsedLongestAgoUntilTheRestFit) {
  const auto at = [](int seconds) { return fs::file_time_type{} + std::chrono::seconds(seconds); };
  const std::vector<StoredCopy> copies = {
      {"a.mp4", 400, at(30)},
      {"b.mp4", 300, at(10)},
      {"c.mp4", 200, at(20)},
      {"d.mp4", 100, at(10)},  // used at the same moment as b: by name, b first
  };
  struct Case {
    std::uint64_t limit;
    std::vector<std::string> keep, expect;
  } cases[] = {
      {1000, {}, {}},                                 // all fit
      {999, {}, {"b.mp4"}},                           // b alone is enough
      {600, {}, {"b.mp4", "d.mp4"}},                  // 700 left after b: d too
      {500, {}, {"b.mp4", "d.mp4", "c.mp4"}},         // then c
      {0, {}, {"b.mp4", "d.mp4", "c.mp4", "a.mp4"}},  // everything
      {500, {"b.mp4"}, {"d.mp4", "c.mp4", "a.mp4"}},  // a kept copy stays, newer ones go
      {0, {"a.mp4"}, {"b.mp4", "d.mp4", "c.mp4"}},    // even over the limit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(copies_to_evict(copies, c.limit, c.keep), c.expect) << c.limit;
  }
}

// Gathers what the listeners hear, and waits for it.
class Heard {
 public:
  void add(std::string what) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(what));
    changed_.notify_all();
  }
  bool wait_for(const std::string& what, std::chrono::seconds limit = 30s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(
        lock, limit, [&] { return std::find(items_.begin(), items_.end(), what) != items_.end(); });
  }
  std::vector<std::string> items() {
    std::lock_guard lock(mutex_);
    return items_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> items_;
};

// A gate a job waits at until the test opens it (or the job is cancelled).
class Gate {
 public:
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // True when opened, false when the job was asked to stop first.
  bool pass(const JobControl& control) {
    std::unique_lock lock(mutex_);
    while (!open_) {
      if (control.cancelled()) return false;
      changed_.wait_for(lock, 10ms);
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

JobRequest request(const std::string& name, Heard& heard, const std::string& lane = "test") {
  JobRequest s;
  s.kind = "test";
  s.name = name;
  s.lane = lane;
  s.on_change = [&heard, name](const JobInfo& info) {
    std::string text = name + " " + std::string(job_state_text(info.state));
    if (info.state == JobState::running && info.fraction > 0) {
      text += " " + std::to_string(static_cast<int>(info.fraction * 100 + 0.5)) + "%";
    }
    if (!info.error.empty()) text += ": " + info.error;
    heard.add(text);
  };
  return s;
}

TEST(JobList, RunsOneJobAtATimePerLaneInOrder) {
  JobList list;
  list.configure_lane("test", {false});
  Heard heard;
  Gate first_gate;
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  auto work = [&](Gate* gate) {
    return [&, gate](JobControl& control) {
      most = std::max(most.load(), ++running);
      const bool passed = gate ? gate->pass(control) : true;
      control.progress(0.004);  // under a whole per cent: not reported
      control.progress(0.25);
      control.progress(0.251);  // the same whole per cent: not reported again
      --running;
      return passed ? JobOutcome::done() : JobOutcome::cancelled();
    };
  };
  const auto a = list.add(request("a", heard), work(&first_gate));
  list.add(request("b", heard), work(nullptr));
  const auto c = list.add(request("c", heard), work(nullptr));
  // A job of another lane does not wait for this one.
  list.configure_lane("other", {false});
  list.add(request("x", heard, "other"), [](JobControl&) { return JobOutcome::failed("broken"); });
  ASSERT_TRUE(heard.wait_for("x failed: broken"));

  ASSERT_TRUE(heard.wait_for("a running"));
  const auto waiting = list.jobs();
  ASSERT_EQ(waiting.size(), 3u);
  EXPECT_EQ(waiting[0].id, a);
  EXPECT_EQ(waiting[0].state, JobState::running);
  EXPECT_EQ(waiting[2].id, c);
  // A waiting job is taken off at once; the others keep their turn.
  EXPECT_TRUE(list.cancel(c));
  EXPECT_FALSE(list.cancel(c));
  first_gate.open();
  ASSERT_TRUE(heard.wait_for("b done"));
  EXPECT_EQ(most.load(), 1);
  EXPECT_TRUE(list.jobs().empty());

  std::vector<std::string> in_lane;
  for (const auto& item : heard.items()) {
    if (item[0] != 'x') in_lane.push_back(item);
  }
  EXPECT_EQ(in_lane, (std::vector<std::string>{"a waiting", "b waiting", "c waiting", "a running",
                                               "c cancelled", "a running 25%", "a done",
                                               "b running", "b running 25%", "b done"}));
}

TEST(JobList, ARunningJobAskedToStopEndsCancelled) {
  JobList list;
  list.configure_lane("test", {false});
  Heard heard;
  Gate never;
  const auto id = list.add(request("a", heard), [&](JobControl& control) {
    // A job that fails because it was stopped still ends as cancelled.
    return never.pass(control) ? JobOutcome::done() : JobOutcome::failed("stopped");
  });
  ASSERT_TRUE(heard.wait_for("a running"));
  EXPECT_TRUE(list.cancel(id));
  ASSERT_TRUE(heard.wait_for("a cancelled"));
  EXPECT_FALSE(list.job(id).has_value());
}

TEST(JobList, ABackgroundLaneStartsProcessesAtTheLowestPriority) {
#ifdef _WIN32
  GTEST_SKIP() << "Linux only: a shell reports its own nice value, scheduling and disk class";
#endif
  JobList list;  // lanes are background unless told otherwise
  Heard heard;
  std::string said;
  list.add(request("a", heard, "background"), [&](JobControl&) {
    const FfmpegRun run =
        run_watched("/bin/sh", {"-c", "nice; chrt -p $$; ionice -p $$"}, Output::discard,
                    RunWatch{}, [&](std::string_view piece) { said += piece; });
    return run.result.succeeded() ? JobOutcome::done() : JobOutcome::failed("sh failed");
  });
  ASSERT_TRUE(heard.wait_for("a done"));
  EXPECT_EQ(said.substr(0, said.find('\n')), "19");
  EXPECT_NE(said.find("SCHED_IDLE"), std::string::npos) << said;
  EXPECT_NE(said.find("idle"), std::string::npos) << said;
}

// Records the store's events as "path state" lines, and waits for them.
class CopyEvents final : public EventSink {
 public:
  void emit(std::string_view name, const Json& payload) override {
    ASSERT_EQ(name, kSeekCopyEvent);
    std::string line = fs::path(payload["path"].get<std::string>()).filename().string() + " " +
                       payload["state"].get<std::string>();
    if (payload["state"] == "failed") line += ": " + payload["error"].get<std::string>();
    {
      std::lock_guard lock(mutex);
      last = payload;
    }
    // Heard only once kept: a test that waits for the line reads this payload.
    heard.add(line);
  }
  Heard heard;
  std::mutex mutex;
  Json last;
};

class SeekCopiesStore : public ::testing::Test {
 protected:
  void SetUp() override {
    jobs_->configure_lane(std::string(kBackgroundLane), {false});
    video_ = tmp_.path() / "match.mp4";
    write_file(video_, "a match");
    other_ = tmp_.path() / "other.mp4";
    write_file(other_, "another match");
  }
  // A store whose maker writes `bytes` bytes, fails with `fail` when set, and waits at `gate`.
  std::unique_ptr<SeekCopies> store(std::uint64_t limit = 1000) {
    return std::make_unique<SeekCopies>(
        folder(), limit, jobs_, events_,
        [this](const std::string&, const fs::path& out, JobControl& control) {
          ++made_;
          if (gate_ && !gate_->pass(control)) return JobOutcome::cancelled();
          if (!fail_.empty()) return JobOutcome::failed(fail_);
          control.progress(0.5);
          write_file(out, std::string(bytes_, 'x'));
          return JobOutcome::done();
        });
  }
  fs::path folder() const { return tmp_.path() / "cache" / "seek-copies"; }
  std::string v() const { return video_.string(); }

  TempFolder tmp_;
  fs::path video_, other_;
  std::shared_ptr<JobList> jobs_ = std::make_shared<JobList>();
  std::shared_ptr<CopyEvents> events_ = std::make_shared<CopyEvents>();
  std::atomic<int> made_{0};
  std::size_t bytes_ = 100;
  std::string fail_;
  Gate* gate_ = nullptr;
};

TEST_F(SeekCopiesStore, MakesACopyOnceAndServesIt) {
  auto copies = store();
  EXPECT_EQ(copies->state(v()).kind, SeekCopyState::Kind::none);
  EXPECT_EQ(copies->request(v(), false).kind, SeekCopyState::Kind::waiting);
  ASSERT_TRUE(events_->heard.wait_for("match.mp4 ready"));
  EXPECT_EQ(events_->heard.items(),
            (std::vector<std::string>{"match.mp4 waiting", "match.mp4 making", "match.mp4 making",
                                      "match.mp4 ready"}));
  {
    std::lock_guard lock(events_->mutex);
    EXPECT_EQ(
        events_->last["url"].get<std::string>().rfind("http://127.0.0.1:48765/video?path=", 0), 0u);
  }
  const SeekCopyState ready = copies->request(v(), false);
  EXPECT_EQ(ready.kind, SeekCopyState::Kind::ready);
  EXPECT_EQ(made_, 1);
  // A new version of the original (written to) needs a copy of its own.
  write_file(video_, "the match, longer");
  EXPECT_EQ(copies->state(v()).kind, SeekCopyState::Kind::none);
  EXPECT_EQ(copies->state((tmp_.path() / "gone.mp4").string()).kind, SeekCopyState::Kind::missing);
  const SeekCopiesUsage usage = copies->usage();
  EXPECT_EQ(usage.count, 1u);
  EXPECT_EQ(usage.bytes, 100u);
}

TEST_F(SeekCopiesStore, AFailureSaysWhyAndIsAskedAgainOnlyOnPurpose) {
  fail_ = "This file is not a video that can be read.";
  auto copies = store();
  copies->request(v(), false);
  ASSERT_TRUE(events_->heard.wait_for("match.mp4 failed: " + fail_));
  const SeekCopyState failed = copies->request(v(), false);
  EXPECT_EQ(failed.kind, SeekCopyState::Kind::failed);
  EXPECT_EQ(failed.error, fail_);
  EXPECT_EQ(made_, 1);
  fail_.clear();
  EXPECT_EQ(copies->request(v(), true).kind, SeekCopyState::Kind::waiting);
  ASSERT_TRUE(events_->heard.wait_for("match.mp4 ready"));
  EXPECT_EQ(made_, 2);
  // Nothing is left half-written in the folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder())) {
    names.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(is_seek_copy_name(names[0])) << names[0];
}

TEST_F(SeekCopiesStore, CancelStopsTheCopyAndClearFreesEveryCopy) {
  auto copies = store();
  Gate gate;
  gate_ = &gate;
  copies->request(other_.string(), false);
  copies->request(v(), false);
  ASSERT_TRUE(events_->heard.wait_for("other.mp4 making"));
  // The waiting copy is taken off the list; the running one is stopped.
  EXPECT_TRUE(copies->cancel(v()));
  ASSERT_TRUE(events_->heard.wait_for("match.mp4 cancelled"));
  EXPECT_TRUE(copies->cancel(other_.string()));
  ASSERT_TRUE(events_->heard.wait_for("other.mp4 cancelled"));
  EXPECT_FALSE(copies->cancel(v()));
  EXPECT_EQ(copies->request(v(), false).kind, SeekCopyState::Kind::cancelled);

  gate_ = nullptr;
  copies->request(v(), true);
  ASSERT_TRUE(events_->heard.wait_for("match.mp4 ready"));
  const Result<std::uint64_t> freed = copies->clear();
  ASSERT_TRUE(freed.ok()) << freed.error();
  EXPECT_EQ(freed.value(), 100u);
  EXPECT_EQ(copies->usage().count, 0u);
  EXPECT_EQ(copies->state(v()).kind, SeekCopyState::Kind::none);
  // Cleared, the cancelled copy can be asked for again like any other.
  EXPECT_EQ(copies->state(other_.string()).kind, SeekCopyState::Kind::none);
  ASSERT_TRUE(events_->heard.wait_for("match.mp4 none"));
}

TEST_F(SeekCopiesStore, ANewCopyMakesRoomByRemovingTheCopyUsedLongestAgo) {
  bytes_ = 600;
  auto copies = store(1000);
  copies->request(v(), false);
  ASSERT_TRUE(events_->heard.wait_for("match.mp4 ready"));
  copies->request(other_.string(), false);
  ASSERT_TRUE(events_->heard.wait_for("other.mp4 ready"));
  // 1200 bytes over a limit of 1000: the older copy went, the new one stays.
  ASSERT_TRUE(events_->heard.wait_for("match.mp4 none"));
  EXPECT_EQ(copies->state(v()).kind, SeekCopyState::Kind::none);
  EXPECT_EQ(copies->state(other_.string()).kind, SeekCopyState::Kind::ready);
  EXPECT_EQ(copies->usage().bytes, 600u);
}

}  // namespace
}  // namespace tivra::media
