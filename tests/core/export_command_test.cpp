// The export and its cancelling through the command table: cancel_export is answered at once
// while an export runs on the command worker, and stops it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "core/bridge/commands.hpp"
#include "core/bridge/dispatcher.hpp"
#include "tests/core/call_support.hpp"
#include "tests/core/media_real_ffmpeg.hpp"

namespace tivra::bridge {
namespace {
using namespace tivra::media::testing;

TEST(ExportCommand, CancelIsAnsweredAtOnceAndStopsTheRunningExport) {
  // An FFmpeg found on PATH that reports some progress and then works until it is stopped.
  TempFolder root;
  const fs::path bin = root.path() / "bin";
  write_script(bin / "ffmpeg",
               "case \"$1\" in -version) exit 0;; esac\n"
               "echo out_time_us=100000\necho progress=continue\n"
               "while :; do sleep 0.05; done");
  ScopedEnv path("PATH", bin.string());
  ScopedEnv tmpdir("TMPDIR", root.path().string());
  ScopedCwd cwd(root.path());
  const fs::path out = root.path() / "highlight.mp4";
  write_file(out, "earlier export");

  Dispatcher d;
  register_app_commands(d);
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
  // Wait for the export's FFmpeg to run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (child_processes().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(child_processes().empty());

  // The stand-in never ends by itself: the export can only answer after the cancel did.
  EXPECT_EQ(call_and_wait(d, "cancel_export", "{}").value(), true);
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const Answer a = answer.get();
  EXPECT_FALSE(a.ok());
  EXPECT_EQ(a.error(), "Export cancelled.");
  EXPECT_EQ(read_file(out), "earlier export");
  EXPECT_EQ(child_processes(), std::vector<std::string>{});
  EXPECT_EQ(call_and_wait(d, "cancel_export", "{}").value(), false);
}

}  // namespace
}  // namespace tivra::bridge
