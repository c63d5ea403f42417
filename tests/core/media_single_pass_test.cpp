// The single-pass engine, empty notes and cancelling, against the real FFmpeg.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "core/media/export_cancel.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/media_commands.hpp"
#include "tests/core/media_real_ffmpeg.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

// The fields are given in order: clips, output path, whether to make notes, and quality name.
ExportRequest single_pass_request(std::vector<ExportClip> clips, const fs::path& out, bool notes,
                                  const std::string& quality) {
  ExportRequest request{std::move(clips), out.string(), notes, quality};
  request.engine = ExportEngine::single_pass;
  return request;
}

TEST_F(RealFfmpeg, SinglePassJoinsSourcesOfEveryKindIntoOneFile) {
  const fs::path small = make_source("small.mp4", 4, "320x240", 25, 44100, 1);
  const fs::path wide = make_source("wide.mp4", 4, "640x360", 30, 48000, 2);
  const fs::path mute = make_source("mute.mp4", 3, "400x300", 24);
  const std::vector<ExportClip> clips = {{small.string(), 0.5, 2, "First half"},
                                         {wide.string(), 1, 2.5, ""},
                                         {mute.string(), 2, 1, "passed over"},
                                         {mute.string(), 0, 1, "Silent"}};

  std::vector<ProgressReport> reports;
  ExportHooks hooks;
  hooks.progress = [&](const ProgressReport& r) { reports.push_back(r); };
  const fs::path out = tmp_.path() / "notes.mp4";
  const auto r = export_highlight(single_pass_request(clips, out, true, "720p"), hooks);
  ASSERT_TRUE(r.ok()) << text_of(r);
  EXPECT_EQ(text_of(r), "✅ Export completed successfully!\n🎬 Video: " + out.string() +
                            "\n🎞️ Quality: 720p\n📝 SRT Subtitles: " +
                            (work() / "subtitles.srt").string() +
                            "\n💡 Subtitles are embedded in the video (bottom center)."
                            "\n💾 SRT beside the video: " +
                            (tmp_.path() / "notes.srt").string());
  EXPECT_EQ(streams(out), "h264,video\naac,audio\n");
  EXPECT_EQ(size(out), "960,720\n");
  EXPECT_NEAR(duration(out), 4.0, 0.1);
  // The sound runs through the silent clip to the end.
  const double sound = std::atof(
      probe(out, {"-select_streams", "a:0", "-show_entries", "stream=duration", "-of", "csv=p=0"})
          .c_str());
  EXPECT_NEAR(sound, 4.0, 0.1);
  // Times are on the joined export. "Silent" starts at 1.5 + 1.5 = 3 s.
  EXPECT_EQ(read_file(work() / "subtitles.srt"),
            "1\n00:00:00,000 --> 00:00:01,500\nFirst half\n\n"
            "2\n00:00:03,000 --> 00:00:04,000\nSilent\n\n");
  // Only the notes stay behind; the rendered video was delivered.
  EXPECT_EQ(folder_names(work()), (std::vector<std::string>{"subtitles.srt"}));

  // Progress from FFmpeg: rising to the whole job, every report one stage.
  ASSERT_GE(reports.size(), 2u);
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].fraction, reports[i - 1].fraction);
  }
  EXPECT_EQ(reports.back().fraction, 1);
  EXPECT_EQ(reports.front().stage, "encode");

  // The notes show at the bottom while their clips play, and not over the clip without one.
  const fs::path plain = tmp_.path() / "plain.mp4";
  ASSERT_TRUE(export_highlight(single_pass_request(clips, plain, false, "720p")).ok());
  EXPECT_GT(mean_difference(bottom_strip(out, 0.7), bottom_strip(plain, 0.7)), 4.0);
  EXPECT_LT(mean_difference(bottom_strip(out, 2.2), bottom_strip(plain, 2.2)), 2.0);
  EXPECT_GT(mean_difference(bottom_strip(out, 3.5), bottom_strip(plain, 3.5)), 4.0);
}

// The two clips overlap in the source, from 0.5 to 1.7 and from 1.5 to 2.7. The sync video's
// offset is checked across the join.
TEST_F(RealFfmpeg, SinglePassKeepsPictureAndSoundTogether) {
  const fs::path src = make_sync_video("sync.mp4", 3);
  const fs::path out = tmp_.path() / "synced.mp4";
  const auto r = export_highlight(single_pass_request(
      {{src.string(), 0.5, 1.7, "first"}, {src.string(), 1.5, 2.7, ""}}, out, true, "source"));
  ASSERT_TRUE(r.ok()) << text_of(r);
  const double worst = worst_sync_offset(out);
  EXPECT_GE(worst, 0);
  EXPECT_LT(worst, 0.008);
}

TEST_F(RealFfmpeg, SinglePassMakesALargeExportInPartsThatJoinWithoutASeam) {
  // More clips than one run reads: two parts, joined with the picture copied.
  const fs::path src = make_sync_video("sync.mp4", 8);
  const fs::path mute = make_source("mute.mp4", 8, "400x300", 24);
  std::vector<ExportClip> clips;
  // Starts cycle from 0.6 to 5.6 s, and each clip is 0.8 s long. Clip 7 is the silent 400x300
  // source, and clip 20 alone has a note.
  for (int i = 0; i < 26; ++i) {
    const double start = 0.6 + (i % 6);
    clips.push_back({(i == 7 ? mute : src).string(), start, start + 0.8, i == 20 ? "Late" : ""});
  }
  const fs::path out = tmp_.path() / "parts.mp4";
  const auto r = export_highlight(single_pass_request(clips, out, true, "source"));
  ASSERT_TRUE(r.ok()) << text_of(r);
  ASSERT_NE(text_of(r).find("embedded"), std::string::npos) << text_of(r);
  EXPECT_EQ(streams(out), "h264,video\naac,audio\n");
  EXPECT_EQ(size(out), "320,240\n");
  EXPECT_NEAR(duration(out), 26 * 0.8, 0.15);
  const double worst = worst_sync_offset(out);
  EXPECT_GE(worst, 0);
  EXPECT_LT(worst, 0.008);
  // After the parts are joined, the work folder keeps only the list of parts and the notes.
  EXPECT_EQ(folder_names(work()), (std::vector<std::string>{"parts.txt", "subtitles.srt"}));

  // The note of clip 21 shows in the second part at its own time.
  const fs::path plain = tmp_.path() / "plain.mp4";
  ASSERT_TRUE(export_highlight(single_pass_request(clips, plain, false, "source")).ok());
  EXPECT_GT(mean_difference(bottom_strip(out, 20 * 0.8 + 0.4), bottom_strip(plain, 20 * 0.8 + 0.4)),
            4.0);
  EXPECT_LT(mean_difference(bottom_strip(out, 18 * 0.8 + 0.4), bottom_strip(plain, 18 * 0.8 + 0.4)),
            2.0);
}

// In each case the export fails before any output is made. The work folder stays empty, and the
// earlier file at the output path is unchanged.
TEST_F(RealFfmpeg, SinglePassRefusesAMissingOrUnreadableSourceBeforeEncoding) {
  const fs::path src = make_video("match.mp4", 2);
  const fs::path broken = tmp_.path() / "broken.mp4";
  write_file(broken, "not a video");
  const fs::path out = tmp_.path() / "existing.mp4";
  write_file(out, "earlier export");
  struct Case {
    std::vector<ExportClip> clips;
    const char* text;
  } cases[] = {
      {{{src.string(), 0, 1, ""}, {(tmp_.path() / "gone.mp4").string(), 0, 1, ""}},
       "Failed to cut clip: 2"},
      // A clip passed over still counts its position.
      {{{broken.string(), 1, 1, ""}, {src.string(), 0, 1, ""}, {broken.string(), 0, 1, "x"}},
       "Failed to cut clip: 3"},
      {{{src.string(), 1, 1, "x"}}, "No valid clips found."},
  };
  for (const auto& c : cases) {
    const auto r = export_highlight(single_pass_request(c.clips, out, true, "source"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(text_of(r), c.text);
    EXPECT_TRUE(fs::is_empty(work())) << c.text;
    EXPECT_EQ(read_file(out), "earlier export");
  }
}

// A note of spaces counts as no note. Both engines then give the plain success text with no
// subtitle lines, and 1 + 0.5 = 1.5 s of video.
TEST_F(RealFfmpeg, NotesWithNothingWrittenMakeAnExportWithoutSubtitles) {
  const fs::path src = make_video("match.mp4", 2);
  for (const ExportEngine engine : {ExportEngine::cut_join, ExportEngine::single_pass}) {
    const fs::path out = tmp_.path() / "blank.mp4";
    ExportRequest request{
        {{src.string(), 0, 1, "  "}, {src.string(), 1, 1.5, ""}}, out.string(), true, "source"};
    request.engine = engine;
    const auto r = export_highlight(request);
    ASSERT_TRUE(r.ok()) << text_of(r);
    EXPECT_EQ(text_of(r), "✅ Export completed successfully: " + out.string() +
                              "\n🎞️ Quality: Same as Source");
    EXPECT_NEAR(duration(out), 1.5, 0.1);
    EXPECT_FALSE(fs::exists(work() / "temp_subtitled.mp4"));
  }
}

// The wrapper looks at the file named after "-filter_complex_script" and exits 1 if that graph
// contains "subtitles=". Otherwise it runs the real FFmpeg with the same arguments.
TEST_F(RealFfmpeg, SinglePassFallsBackToNoSubtitlesWhenTheBurnInFails) {
  const fs::path src = make_video("match.mp4", 2);
  // An FFmpeg in the working directory that refuses every graph with subtitles in it.
  TempFolder cwd_folder;
  write_script(cwd_folder.path() / "ffmpeg",
               "prev=\nfor a; do\n"
               "  if [ \"$prev\" = -filter_complex_script ] && grep -q subtitles= \"$a\"; then "
               "exit 1; fi\n"
               "  prev=$a\ndone\nexec \"" +
                   ffmpeg_.string() + "\" \"$@\"");
  ScopedCwd cwd(cwd_folder.path());
  const fs::path out = tmp_.path() / "existing.mp4";
  write_file(out, "earlier export");
  const auto r =
      export_highlight(single_pass_request({{src.string(), 0, 1, "Goal"}}, out, true, "720p"));
  // The export still succeeds: the video is made without burned-in text, and the notes are kept
  // only as the .srt file.
  ASSERT_TRUE(r.ok()) << text_of(r);
  EXPECT_EQ(text_of(r), "✅ Export completed successfully!\n🎬 Video: " + out.string() +
                            "\n🎞️ Quality: 720p\n📝 SRT Subtitles: " +
                            (work() / "subtitles.srt").string() +
                            "\n💡 Subtitles file saved separately.\n💾 SRT beside the video: " +
                            (tmp_.path() / "existing.srt").string());
  EXPECT_EQ(streams(out), "h264,video\naac,audio\n");
  EXPECT_EQ(size(out), "960,720\n");
  EXPECT_EQ(read_file(work() / "subtitles.srt"), "1\n00:00:00,000 --> 00:00:01,000\nGoal\n\n");
}

// Cancels the export once FFmpeg has reported progress.
class Canceller {
 public:
  // The cancel switch is shared with export_cancel_switch. The first report above zero cancels
  // once and records when. The check expects cancel_export to return true because an export is
  // running.
  ExportHooks hooks() {
    ExportHooks h;
    h.cancel = &export_cancel_switch();
    h.progress = [this](const ProgressReport& r) {
      std::lock_guard lock(mutex_);
      if (r.fraction > 0 && !asked_) {
        asked_ = true;
        asked_at_ = std::chrono::steady_clock::now();
        EXPECT_TRUE(cancel_export());
      }
    };
    return h;
  }
  // The time from the cancel request to now, used to bound how long stopping takes.
  double seconds_since_asked() const {
    std::lock_guard lock(mutex_);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - asked_at_).count();
  }
  bool asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }

 private:
  // The lock guards asked_ and asked_at_ between the progress callback and the test's checks. It
  // is mutable so the const accessors can take it.
  mutable std::mutex mutex_;
  bool asked_ = false;
  std::chrono::steady_clock::time_point asked_at_;
};

// Each engine is run against an existing output and a new path. The clips are long enough at 1080p
// for progress to show before the end. Afterwards no child process may remain, and nothing hidden,
// no .srt and no filter graph may be left behind.
TEST_F(RealFfmpeg, CancelStopsTheExportAndLeavesTheOutputAsItWas) {
  const fs::path src = make_source("long.mp4", 20, "1280x720", 30, 48000, 2);
  const fs::path out = tmp_.path() / "existing.mp4";
  write_file(out, "earlier export");
  const fs::path fresh = tmp_.path() / "fresh.mp4";
  for (const ExportEngine engine : {ExportEngine::cut_join, ExportEngine::single_pass}) {
    for (const fs::path& target : {out, fresh}) {
      Canceller canceller;
      ExportRequest request{
          {{src.string(), 0, 8, "a"}, {src.string(), 9, 18, "b"}}, target.string(), true, "1080p"};
      request.engine = engine;
      const auto r = export_highlight(request, canceller.hooks());
      EXPECT_TRUE(canceller.asked());
      // FFmpeg ends on the terminate request; one that does not is killed 2 s later.
      EXPECT_LT(canceller.seconds_since_asked(), 4.0);
      EXPECT_FALSE(r.ok());
      EXPECT_EQ(text_of(r), "Export cancelled.");
      EXPECT_EQ(child_processes(), std::vector<std::string>{});
      // Nothing of it stays: no videos beside the output, no subtitles kept, no filter graph.
      for (const auto& name : folder_names(tmp_.path())) EXPECT_NE(name.front(), '.') << name;
      EXPECT_FALSE(fs::exists(tmp_.path() / "existing.srt"));
      EXPECT_FALSE(fs::exists(tmp_.path() / "fresh.srt"));
      EXPECT_FALSE(fs::exists(work() / "filter_graph.txt"));
    }
    // The earlier export is unchanged, and the new path was never created.
    EXPECT_EQ(read_file(out), "earlier export");
    EXPECT_FALSE(fs::exists(fresh));
  }

  // With nothing running a cancel does nothing, and the next export is not stopped by it.
  EXPECT_FALSE(cancel_export());
  ExportHooks hooks;
  hooks.cancel = &export_cancel_switch();
  const auto r = export_highlight(
      single_pass_request({{src.string(), 0, 0.5, ""}}, out, false, "source"), hooks);
  EXPECT_TRUE(r.ok()) << text_of(r);
}

// The script prints one progress block, so the Canceller fires, and then loops while ignoring
// SIGTERM. run_highlight_export is given this script as FFmpeg and tmp_ as its work folder.
TEST_F(RealFfmpeg, CancelKillsAnFfmpegThatIgnoresTheRequest) {
  // An FFmpeg that reports progress and then ignores SIGTERM.
  TempFolder bin;
  write_script(bin.path() / "ffmpeg",
               "trap '' TERM\necho out_time_us=100000\necho progress=continue\n"
               "while :; do sleep 0.05; done");
  Canceller canceller;
  ExportHooks hooks = canceller.hooks();
  const auto begin = std::chrono::steady_clock::now();
  const Result<std::string> r = run_highlight_export(
      {{{"/v.mp4", 0, 1, ""}}, (tmp_.path() / "out.mp4").string(), false, "source"},
      bin.path() / "ffmpeg", tmp_.path(), hooks);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(text_of(r), "Export cancelled.");
  // Between 1.9 and 4 s covers the 2 s wait before the kill.
  EXPECT_GT(took, 1.9);
  EXPECT_LT(took, 4.0);
  EXPECT_FALSE(fs::exists(tmp_.path() / "out.mp4"));
}

}  // namespace
}  // namespace tivra::media
