// The export through the command table: its progress and its end reach the page as events,
// every other command is answered while the export runs on its own lane, and cancel_export
// stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "core/bridge/commands.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/export_progress.hpp"
#include "tests/core/call_support.hpp"
#include "tests/core/media_real_ffmpeg.hpp"

namespace tivra::bridge {
namespace {
using namespace tivra::media::testing;

// Keeps every event as "name payload".
class RecordedEvents final : public EventSink {
 public:
  void emit(std::string_view name, const Json& payload) override {
    std::lock_guard lock(mutex_);
    texts_.push_back(std::string(name) + " " + payload.dump());
  }
  std::vector<std::string> texts() const {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> texts_;
};

TEST(ExportCommand, CancelIsAnsweredAtOnceAndStopsTheRunningExport) {
  // An FFmpeg found on PATH that reports some progress and then works until it is stopped.
  TempFolder root;
  const fs::path bin = root.path() / "bin";
  write_script(bin / "ffmpeg",
               "case \"$1\" in -version) exit 0;; esac\n"
               "echo out_time_us=100000\necho progress=continue\n"
               "exec /bin/sleep 600");
  ScopedEnv path("PATH", bin.string());
  ScopedEnv tmpdir("TMPDIR", root.path().string());
  ScopedCwd cwd(root.path());
  const fs::path out = root.path() / "highlight.mp4";
  write_file(out, "earlier export");

  Dispatcher d;
  auto events = std::make_shared<RecordedEvents>();
  add_commands(d, command_table(), make_command_services(events));
  EXPECT_EQ(call_and_wait(d, "cancel_export", "{}").value(), false);

  std::promise<Answer> exported;
  call_async(d, "export_highlight",
             Json({{"clips", {{{"video_path", "/v.mp4"}, {"start", 0}, {"end", 1}, {"note", ""}}}},
                   {"outputPath", out.string()},
                   {"includeNotes", false},
                   {"exportQuality", "source"},
                   {"engine", "cut-join"}})
                 .dump(),
             [&](Answer a) { exported.set_value(std::move(a)); });
  auto answer = exported.get_future();
  // Wait for the export's FFmpeg to report its progress (the locator's own short run of it
  // comes and goes before).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (events->texts().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(events->texts().size(), 2u);
  ASSERT_FALSE(child_processes().empty());

  // The export has a lane of its own: the other commands answer while it runs.
  for (const char* name : {"get_video_stream_url", "file_exists", "get_video_facts"}) {
    auto quick = std::make_shared<std::promise<Answer>>();
    call_async(d, name, Json({{"path", out.string()}}).dump(),
               [quick](Answer a) { quick->set_value(std::move(a)); });
    EXPECT_EQ(quick->get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << name;
  }

  // The stand-in never ends by itself: the export can only answer after the cancel did.
  EXPECT_EQ(call_and_wait(d, "cancel_export", "{}").value(), true);
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const Answer a = answer.get();
  EXPECT_FALSE(a.ok());
  EXPECT_EQ(a.error(), "Export cancelled.");
  EXPECT_EQ(read_file(out), "earlier export");
  EXPECT_EQ(child_processes(), std::vector<std::string>{});
  EXPECT_EQ(call_and_wait(d, "cancel_export", "{}").value(), false);

  // The run began, then FFmpeg said it had written 0.1 s of the 1 s clip: a tenth of the cut,
  // which is one of the two runs of equal length (the cut and the join).
  const auto texts = events->texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0],
            R"(export_progress {"fraction":0.0,"stage":"cut","secondsLeft":null,"timeLeft":""})");
  EXPECT_EQ(texts[1],
            R"(export_progress {"fraction":0.05,"stage":"cut","secondsLeft":null,"timeLeft":""})");
  // Its end is told once, last, with the answer and what a page needs beside it.
  EXPECT_EQ(texts.back(),
            R"(export_finished {"ok":false,"report":null,"error":"Export cancelled.","engine":)"
            R"("cut-join","fellBack":false,"subtitles":"none","outputPath":")" +
                out.string() + R"(","subtitlesPath":null,"keptSubtitlesPath":null})");
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                          [](const std::string& t) { return t.rfind("export_finished", 0) == 0; }),
            1);
}

TEST(ExportCommand, FinishedPayloadCarriesEngineFallbackAndPaths) {
  media::ExportOutcome done;
  done.answer = Result<std::string>::success("✅ Export completed successfully!\n...");
  done.output_path = "/v/reel.mp4";
  done.engine = media::ExportEngine::cut_join;
  done.engine_fell_back = true;
  done.subtitles = media::SubtitlesOutcome::separate;
  done.subtitles_path = "/run/user/1000/tivra/tivra_desk_export/subtitles.srt";
  done.kept_subtitles_path = "/v/reel (2).srt";
  EXPECT_EQ(export_finished_payload(done).dump(),
            R"({"ok":true,"report":"✅ Export completed successfully!\n...","error":null,)"
            R"("engine":"cut-join","fellBack":true,"subtitles":"separate",)"
            R"("outputPath":"/v/reel.mp4",)"
            R"("subtitlesPath":"/run/user/1000/tivra/tivra_desk_export/subtitles.srt",)"
            R"("keptSubtitlesPath":"/v/reel (2).srt"})");

  media::ExportOutcome refused;
  refused.answer = Failure{"No clips to export."};
  EXPECT_EQ(export_finished_payload(refused).dump(),
            R"({"ok":false,"report":null,"error":"No clips to export.","engine":null,)"
            R"("fellBack":false,"subtitles":"none","outputPath":"","subtitlesPath":null,)"
            R"("keptSubtitlesPath":null})");
}

TEST(ExportCommand, ProgressPayloadKeepsTheEstimateAsNumberAndText) {
  media::ProgressReport report;
  report.fraction = 0.25;
  report.stage = "encode";
  report.seconds_left = 80;
  report.time_left = "about 1 min 20 s left";
  EXPECT_EQ(
      export_progress_payload(report).dump(),
      R"({"fraction":0.25,"stage":"encode","secondsLeft":80.0,"timeLeft":"about 1 min 20 s left"})");
}

}  // namespace
}  // namespace tivra::bridge
