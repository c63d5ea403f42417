// The export and thumbnail runs with a stand-in FFmpeg script: every failure text of a run
// that cannot start or fails, that nothing runs after a failure, and that the output file is
// only ever written at delivery.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/media/highlight_export.hpp"
#include "core/media/thumbnails.hpp"
#include "core/stream/stream_url.hpp"
#include "tests/core/media_stand_in.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

// Three clips with notes at 720p run as one cut per clip, then a concat join, then a burn-in pass.
// Tracing the cases: a failing second cut stops after 2 runs. A failing concat stops after 4. A
// script that drops its own execute bit while cutting clip_0002 leaves the join unable to start,
// after 3 runs. Dropping the bit during the join leaves the burn-in unable to start, after 4.
TEST_F(StandIn, EachFailingRunStopsTheExportWithItsText) {
  // Appended to every behaviour, this empties or creates the file named by the run's last
  // argument, so the next step finds its input.
  const std::string writes_output = ": > \"$last\"";
  struct Case {
    const char* behaviour;
    fs::path output;
    std::string text;
    std::size_t runs;
  } cases[] = {
      {"case \"$last\" in *clip_0001.mp4) exit 1;; esac", output(), "Failed to cut clip: 2", 2},
      {"case \"$*\" in *concat*) exit 1;; esac", output(), "Failed to merge clips.", 4},
      {"case \"$last\" in *clip_0002.mp4) chmod -x \"$0\";; esac", output(),
       "Failed to merge clips.: Permission denied (os error 13)", 3},
      {"case \"$*\" in *concat*) chmod -x \"$0\";; esac", output(),
       "FFmpeg subtitle error: Permission denied (os error 13)", 4},
      // An output that cannot be written is found out before anything runs.
      {"", root_.path() / "no-such-folder" / "out.mp4", "No such file or directory (os error 2)",
       0},
      {"", root_.path(), "Is a directory (os error 21)", 0},
      {"", fs::path(), "No such file or directory (os error 2)", 0},
  };
  for (const auto& c : cases) {
    stand_in(std::string(c.behaviour) + "\n" + writes_output);
    // The output is refilled before each case. It must still read "earlier export" after any
    // failure, because the output is written only at delivery.
    write_file(output(), "earlier export");
    ExportRequest request{{{"/v.mp4", 0, 1, "a"}, {"/v.mp4", 1, 2, "b"}, {"/v.mp4", 2, 3, "c"}},
                          c.output.string(),
                          true,
                          "720p"};
    const Result<std::string> r = run_highlight_export(request, ffmpeg(), temp());
    EXPECT_FALSE(r.ok()) << c.behaviour;
    EXPECT_EQ(r.error(), c.text) << c.behaviour;
    EXPECT_EQ(runs().size(), c.runs) << c.behaviour;
    EXPECT_EQ(read_file(output()), "earlier export") << c.behaviour;
    // The folder the videos were made in beside the output is gone.
    EXPECT_EQ(hidden_entries(root_.path()), std::vector<std::string>{}) << c.behaviour;
  }

  // An ffmpeg path that does not exist fails at the first start, and the OS text follows the
  // "ffmpeg dont run: " prefix.
  const Result<std::string> missing =
      run_highlight_export({{{"/v.mp4", 0, 1, ""}}, output().string(), false, ""},
                           root_.path() / "nothing-here", temp());
  EXPECT_EQ(missing.error(), "ffmpeg dont run: No such file or directory (os error 2)");
}

TEST_F(StandIn, DeliveredOutputIsTheLastRunsFile) {
  // Each run writes its own name into its output, so the delivered file tells which it was.
  stand_in("echo \"$last\" > \"$last\"");
  const Result<std::string> plain = run_highlight_export(
      {{{"/v.mp4", 0, 1, ""}}, output().string(), false, ""}, ffmpeg(), temp());
  ASSERT_TRUE(plain.ok()) << plain.error();
  expect_made_beside(output(), "temp_merged.mp4");

  // The burn-in renders next to the joined video, with the output's extension.
  const fs::path mkv = root_.path() / "out.mkv";
  const Result<std::string> notes =
      run_highlight_export({{{"/v.mp4", 0, 1, "n"}}, mkv.string(), true, ""}, ffmpeg(), temp());
  ASSERT_TRUE(notes.ok()) << notes.error();
  expect_made_beside(mkv, "temp_subtitled.mkv");
}

// The ffprobe script answers -version with exit 0, fails for any path containing "gone", and
// otherwise prints one 320x240 video stream at 25/1 plus one 48 kHz stereo audio stream.
TEST_F(StandIn, SinglePassRunsOnceAndFallsBackWithoutNotes) {
  // ffprobe beside the stand-in: every source is a small video with sound, except "gone".
  write_script(ffmpeg().parent_path() / "ffprobe",
               "for last; do :; done\n"
               "case \"$last\" in -version) exit 0;; *gone*) exit 1;; esac\n"
               "echo '{\"streams\": [{\"index\": 0, \"codec_type\": \"video\", \"width\": 320, "
               "\"height\": 240, \"r_frame_rate\": \"25/1\"}, {\"index\": 1, \"codec_type\": "
               "\"audio\", \"sample_rate\": \"48000\", \"channels\": 2}]}'");
  // Each run writes its output's name into it; "$graph" is the filter graph's file.
  const std::string graph =
      "prev=\nfor a; do [ \"$prev\" = -filter_complex_script ] && graph=$a; prev=$a; done\n";
  // Runs after the behaviour line, so a behaviour that exits stops the run before any output is
  // written.
  const std::string writes_output = "echo \"$last\" > \"$last\"";
  // Trace of the cases: without notes, one run delivers temp_merged.mp4. With notes, one run
  // embeds the subtitles. If the graph holds subtitles=, the first run fails and a second run
  // without them delivers temp_merged.mp4 with a "saved separately" report. Plain `exit 1` fails
  // every run, which is 2 runs with notes and 1 without.
  struct Case {
    const char* behaviour;
    bool notes;
    std::string text;  // the answer, or the name of the delivered file after "="
    std::size_t runs;
  } cases[] = {
      {"", false, "=temp_merged.mp4", 1},
      {"", true, "=temp_subtitled.mp4", 1},
      {"grep -q subtitles= \"$graph\" && exit 1", true, "=temp_merged.mp4", 2},
      {"exit 1", true, "Failed to merge clips.", 2},
      {"exit 1", false, "Failed to merge clips.", 1},
  };
  for (const auto& c : cases) {
    stand_in(graph + c.behaviour + "\n" + writes_output);
    write_file(output(), "earlier export");
    ExportRequest request{
        {{"/v.mp4", 0, 1, "a"}, {"/v.mp4", 1, 1, "b"}}, output().string(), c.notes, "source"};
    request.engine = ExportEngine::single_pass;
    std::optional<ExportOutcome> outcome;
    ExportHooks hooks;
    hooks.finished = [&](const ExportOutcome& o) { outcome = o; };
    const Result<std::string> r = run_highlight_export(request, ffmpeg(), temp(), hooks);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(text_of(outcome->answer), text_of(r));
    EXPECT_EQ(outcome->engine, ExportEngine::single_pass);
    EXPECT_FALSE(outcome->engine_fell_back);
    // Every case's text is non-empty, so front() is valid. A leading "=" marks success, and the
    // rest is the delivered file's name.
    if (c.text.front() == '=') {
      EXPECT_TRUE(r.ok()) << c.behaviour << text_of(r);
      expect_made_beside(output(), c.text.substr(1));
      EXPECT_EQ(text_of(r).find("saved separately") != std::string::npos, c.runs == 2)
          << text_of(r);
      // The subtitles outcome follows the run count: none without notes, separate when the second
      // run was needed, and embedded when one run did it all.
      EXPECT_EQ(outcome->subtitles, !c.notes      ? SubtitlesOutcome::none
                                    : c.runs == 2 ? SubtitlesOutcome::separate
                                                  : SubtitlesOutcome::embedded);
      // The .srt left beside the output is removed so the next case starts from the same folder
      // contents.
      fs::remove(root_.path() / "out.srt");
    } else {
      EXPECT_EQ(text_of(r), c.text) << c.behaviour;
      EXPECT_EQ(read_file(output()), "earlier export") << c.behaviour;
    }
    EXPECT_EQ(runs().size(), c.runs) << c.behaviour;
    // The first run's arguments always begin with the progress pipe and the first clip's seek,
    // length and input.
    EXPECT_EQ(runs()[0].rfind("-progress pipe:1 -y -ss 0 -t 1 -i /v.mp4", 0), 0u);
  }

  // An FFmpeg that cannot be started.
  fs::permissions(ffmpeg(), fs::perms::owner_read | fs::perms::owner_write);
  // With only owner read and write, ffmpeg cannot be executed, so the single-pass export reports
  // the start failure.
  ExportRequest request{{{"/v.mp4", 0, 1, "a"}}, output().string(), true, ""};
  request.engine = ExportEngine::single_pass;
  EXPECT_EQ(text_of(run_highlight_export(request, ffmpeg(), temp())),
            "ffmpeg dont run: Permission denied (os error 13)");

  // A missing source stops the export before any run.
  stand_in("");
  ExportRequest missing{
      {{"/v.mp4", 0, 1, ""}, {"/gone.mp4", 0, 1, ""}}, output().string(), false, ""};
  missing.engine = ExportEngine::single_pass;
  // The probe fails for /gone.mp4, the second clip, so the export stops with clip number 2 before
  // ffmpeg runs at all.
  EXPECT_EQ(text_of(run_highlight_export(missing, ffmpeg(), temp())), "Failed to cut clip: 2");
  EXPECT_TRUE(runs().empty());

  // Without ffprobe anywhere the export cuts and joins, and says so.
  fs::remove(ffmpeg().parent_path() / "ffprobe");
  // With ffprobe removed beside ffmpeg and PATH reduced to root_, no ffprobe can be found. The
  // export falls back to cut_join: one cut run, then the concat run.
  ScopedEnv path("PATH", root_.path().string());
  stand_in(writes_output);
  request.include_notes = false;
  std::optional<ExportOutcome> outcome;
  ExportHooks hooks;
  hooks.finished = [&](const ExportOutcome& o) { outcome = o; };
  // request is reused from above with notes now off, so the outcome reports no subtitles and no
  // subtitles path.
  ASSERT_TRUE(run_highlight_export(request, ffmpeg(), temp(), hooks).ok());
  ASSERT_EQ(runs().size(), 2u);
  EXPECT_NE(runs()[1].find("concat"), std::string::npos);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->engine, ExportEngine::cut_join);
  EXPECT_TRUE(outcome->engine_fell_back);
  EXPECT_EQ(outcome->output_path, output().string());
  EXPECT_EQ(outcome->subtitles, SubtitlesOutcome::none);
  EXPECT_EQ(outcome->subtitles_path, std::nullopt);
}

// The work or thumbnail folder would sit under a regular file, so creating it fails with error 20
// before any ffmpeg run.
TEST_F(StandIn, WorkAndThumbnailFoldersThatCannotBeMade) {
  stand_in("");
  const fs::path file = root_.path() / "a-file";
  write_file(file, "");
  EXPECT_EQ(
      run_highlight_export({{{"/v.mp4", 0, 1, ""}}, output().string(), false, ""}, ffmpeg(), file)
          .error(),
      "Not a directory (os error 20)");
  EXPECT_EQ(run_thumbnails("/v.mp4", 10, ffmpeg(), file).error(), "Not a directory (os error 20)");
  EXPECT_TRUE(runs().empty());
}

TEST_F(StandIn, ThumbnailsListOnlyLowerCaseJpgInByteOrder) {
  // The script fills the output folder with three numbered jpg images, an upper-case .JPG, a
  // .jpeg, a .png and a bare "jpg". Only lower-case names ending in .jpg are listed.
  stand_in(
      "d=$(dirname \"$last\")\n"
      "for f in thumb_0010.jpg thumb_0002.jpg thumb_0001.jpg a.JPG b.jpeg c.png jpg; do\n"
      "  : > \"$d/$f\"\ndone");
  const Result<std::vector<std::string>> r = run_thumbnails("/v.mp4", 10, ffmpeg(), temp());
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_EQ(r.value().size(), 3u);
  // The folder is taken from the last word of the first run, the image pattern. It lies one level
  // under temp()/tivra_desk_thumbnails.
  const fs::path folder =
      fs::path(runs().front().substr(runs().front().rfind(' ') + 1)).parent_path();
  EXPECT_EQ(folder.parent_path(), temp() / "tivra_desk_thumbnails");
  // Zero padding makes byte order match number order (0001, 0002, 0010), and each path is passed
  // through stream_url.
  EXPECT_EQ(r.value(),
            (std::vector<std::string>{stream::stream_url((folder / "thumb_0001.jpg").string()),
                                      stream::stream_url((folder / "thumb_0002.jpg").string()),
                                      stream::stream_url((folder / "thumb_0010.jpg").string())}));

  stand_in("");
  // A run that makes no images still succeeds, with an empty list.
  const Result<std::vector<std::string>> none = run_thumbnails("/v.mp4", 10, ffmpeg(), temp());
  EXPECT_TRUE(none.ok());
  EXPECT_TRUE(none.value().empty());

  stand_in("exit 1");
  // An interval of 0 is still handed to ffmpeg, and its exit 1 gives the thumbnail failure text.
  EXPECT_EQ(run_thumbnails("/v.mp4", 0, ffmpeg(), temp()).error(),
            "FFmpeg thumbnail üretirken hata verdi.");
  // A missing ffmpeg gives a different text, with the OS message appended.
  EXPECT_EQ(run_thumbnails("/v.mp4", 10, root_.path() / "nothing-here", temp()).error(),
            "Thumbnail üretilemedi: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace tivra::media
