// Where an export writes: never onto one of its own sources, its large files on the output's
// own disk (so a small runtime folder does not matter), a refusal up front when that disk is
// too small, and the subtitles kept beside the video without overwriting anything.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/media/export_space.hpp"
#include "core/media/export_target.hpp"
#include "core/media/highlight_export.hpp"
#include "core/media/media_commands.hpp"
#include "tests/core/media_real_ffmpeg.hpp"
#include "tests/core/media_stand_in.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

// Everything in a folder, hidden entries included, sorted.
std::set<std::string> entries_of(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename());
  return names;
}

// A probed source of `bytes`, `seconds` long (0: not known) with a picture `height` high.
SourceFile source_of(std::uintmax_t bytes, double seconds, int height) {
  VideoFacts facts;
  if (seconds > 0) facts.duration = seconds;
  facts.picture = PictureFacts{};
  facts.picture->width = height * 16 / 9;
  facts.picture->height = height;
  return {facts, bytes};
}

TEST(ExportSpace, EachClipCountsItsShareOfItsSource) {
  ExportSources sources;
  sources.files["/match.mp4"] = source_of(10'000'000, 100, 540);
  sources.files["/hd.mp4"] = source_of(10'000'000, 100, 1080);
  sources.files["/unknown.mp4"] = source_of(10'000'000, 0, 540);
  sources.files["/gone.mp4"] = SourceFile{};
  struct Case {
    std::vector<ExportClip> clips;
    const char* quality;
    double bytes;
  } cases[] = {
      {{{"/match.mp4", 10, 20, ""}}, "source", 1e6},
      // Enlarged from 540 to 1080 lines: four times the area.
      {{{"/match.mp4", 10, 20, ""}}, "1080p", 4e6},
      // Made smaller it counts as it is.
      {{{"/hd.mp4", 10, 20, ""}}, "720p", 1e6},
      // No clip is longer than its source; two clips of one source count twice.
      {{{"/match.mp4", 0, 500, ""}, {"/match.mp4", 0, 10, ""}}, "source", 11e6},
      // A length not known: 20 Mbit/s for as long as the clip, at most the whole file.
      {{{"/unknown.mp4", 0, 2, ""}}, "source", 5e6},
      {{{"/unknown.mp4", 0, 60, ""}}, "source", 10e6},
      // Nothing from a source that cannot be read, or a clip that does not take part.
      {{{"/gone.mp4", 0, 10, ""}, {"/match.mp4", 5, 5, ""}}, "source", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(expected_video_bytes(c.clips, sources, quality_for(c.quality)), c.bytes)
        << c.clips.front().video_path << " " << c.quality;
  }

  // Without probing: the whole files, unless a picture may be enlarged.
  const std::vector<ExportClip> clips = {{"/match.mp4", 0, 1, ""}, {"/hd.mp4", 0, 1, ""}};
  EXPECT_EQ(most_video_bytes(clips, sources, quality_for("source")), 20e6);
  EXPECT_EQ(most_video_bytes(clips, sources, quality_for("720p")), std::nullopt);
  EXPECT_EQ(most_video_bytes({{"/gone.mp4", 0, 1, ""}}, sources, quality_for("1080p")), 0.0);

  EXPECT_EQ(bytes_to_ask(1e6), 1'100'000u + 256 * 1024);
  EXPECT_EQ(bytes_to_ask(0), 256u * 1024);
  for (const auto& [bytes, text] :
       std::vector<std::pair<std::uintmax_t, std::string>>{{0, "0 kB"},
                                                           {999, "1 kB"},
                                                           {850'000, "850 kB"},
                                                           {3'400'000, "3.4 MB"},
                                                           {27'000'000, "27 MB"},
                                                           {1'200'000'000, "1.2 GB"}}) {
    EXPECT_EQ(size_text(bytes), text);
  }
}

TEST(ExportTarget, KeptSubtitlesTakeTheVideosNameAndThenANumber) {
  EXPECT_EQ(kept_subtitles_path("/v/reel.mp4", 1), fs::path("/v/reel.srt"));
  EXPECT_EQ(kept_subtitles_path("/v/reel.mp4", 2), fs::path("/v/reel (2).srt"));
  EXPECT_EQ(kept_subtitles_path("/v/match.day.mp4", 12), fs::path("/v/match.day (12).srt"));
  EXPECT_EQ(kept_subtitles_path("reel", 1), fs::path("reel.srt"));
}

TEST_F(StandIn, AnOutputThatIsOneOfTheSourcesIsRefusedBeforeAnythingRuns) {
  stand_in(": > \"$last\"");
  const fs::path videos = root_.path() / "videos";
  const fs::path match = videos / "match.mp4";
  write_file(match, "the match");
  fs::create_directories(videos / "sub");
  fs::create_symlink(match, videos / "link.mp4");
  fs::create_hard_link(match, videos / "hard.mp4");
  const std::string refusal =
      "The output file is one of the videos being exported. Choose another name.";
  for (const fs::path& output :
       {match, videos / "link.mp4", videos / "sub" / ".." / "match.mp4", videos / "hard.mp4"}) {
    for (const bool notes : {false, true}) {
      SCOPED_TRACE(output.string());
      // The clip that reads the output comes second, after one from another video.
      ExportRequest request{{{(root_.path() / "other.mp4").string(), 0, 1, "a"},
                             {(videos / "sub" / ".." / "match.mp4").string(), 0, 1, "b"}},
                            output.string(),
                            notes,
                            "source"};
      for (const ExportEngine engine : {ExportEngine::cut_join, ExportEngine::single_pass}) {
        request.engine = engine;
        EXPECT_EQ(text_of(run_highlight_export(request, ffmpeg(), temp())), refusal);
        EXPECT_TRUE(runs().empty());
        EXPECT_EQ(read_file(match), "the match");
        EXPECT_EQ(entries_of(videos),
                  (std::set<std::string>{"hard.mp4", "link.mp4", "match.mp4", "sub"}));
      }
    }
  }
}

TEST_F(StandIn, TheSubtitlesAreKeptBesideTheVideoWithoutOverwritingAFile) {
  stand_in(": > \"$last\"");
  const fs::path folder = root_.path() / "reels";
  fs::create_directories(folder);
  const fs::path reel = folder / "reel.mp4";
  const std::vector<ExportClip> clips = {{"/v.mp4", 0, 1.5, "Goal"}, {"/v.mp4", 2, 3, ""}};
  const std::string srt = "1\n00:00:00,000 --> 00:00:01,500\nGoal\n\n";
  const fs::path work = export_work_folder(temp());
  auto report = [&](const fs::path& kept) {
    return "✅ Export completed successfully!\n🎬 Video: " + reel.string() +
           "\n🎞️ Quality: 720p\n📝 SRT Subtitles: " + (work / "subtitles.srt").string() +
           "\n💡 Subtitles are embedded in the video (bottom center).\n💾 SRT beside the video: " +
           kept.string();
  };

  ASSERT_EQ(text_of(run_highlight_export({clips, reel.string(), true, "720p"}, ffmpeg(), temp())),
            report(folder / "reel.srt"));
  EXPECT_EQ(read_file(folder / "reel.srt"), srt);

  // A file of that name is never overwritten: the next free name "reel (2).srt" is taken.
  write_file(folder / "reel.srt", "the user's own subtitles");
  ASSERT_EQ(text_of(run_highlight_export({clips, reel.string(), true, "720p"}, ffmpeg(), temp())),
            report(folder / "reel (2).srt"));
  EXPECT_EQ(read_file(folder / "reel.srt"), "the user's own subtitles");
  EXPECT_EQ(read_file(folder / "reel (2).srt"), srt);
  EXPECT_EQ(entries_of(folder), (std::set<std::string>{"reel (2).srt", "reel.mp4", "reel.srt"}));

  // Without notes, or with nothing written, no subtitles are kept.
  for (const bool notes : {false, true}) {
    const fs::path plain = folder / (notes ? "blank.mp4" : "plain.mp4");
    ASSERT_TRUE(run_highlight_export(
                    {{{"/v.mp4", 0, 1, notes ? " " : "Goal"}}, plain.string(), notes, "source"},
                    ffmpeg(), temp())
                    .ok());
  }
  EXPECT_EQ(entries_of(folder), (std::set<std::string>{"blank.mp4", "plain.mp4", "reel (2).srt",
                                                       "reel.mp4", "reel.srt"}));

  // An export that fails keeps no subtitles beside its output either.
  stand_in("case \"$*\" in *concat*) exit 1;; esac\n: > \"$last\"");
  const fs::path failed = folder / "failed.mp4";
  EXPECT_EQ(text_of(run_highlight_export({clips, failed.string(), true, ""}, ffmpeg(), temp())),
            "Failed to merge clips.");
  EXPECT_FALSE(fs::exists(folder / "failed.srt"));
}

TEST_F(StandIn, TheFilterGraphDoesNotStayBehind) {
  // ffprobe beside the stand-in: every source a small video with sound.
  write_script(ffmpeg().parent_path() / "ffprobe",
               "for last; do :; done\n"
               "case \"$last\" in -version) exit 0;; esac\n"
               "echo '{\"streams\": [{\"index\": 0, \"codec_type\": \"video\", \"width\": 320, "
               "\"height\": 240, \"r_frame_rate\": \"25/1\"}, {\"index\": 1, \"codec_type\": "
               "\"audio\", \"sample_rate\": \"48000\", \"channels\": 2}]}'");
  const fs::path work = export_work_folder(temp());
  for (const char* behaviour : {"", "exit 1"}) {
    SCOPED_TRACE(behaviour);
    stand_in(std::string(behaviour) + "\n: > \"$last\"");
    ExportRequest request{{{"/v.mp4", 0, 1, "a"}}, output().string(), true, "source"};
    request.engine = ExportEngine::single_pass;
    (void)run_highlight_export(request, ffmpeg(), temp());
    ASSERT_FALSE(runs().empty());
    EXPECT_NE(runs()[0].find("filter_graph.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(work / "filter_graph.txt"));
  }
}

TEST_F(StandIn, TooLittleSpaceBesideTheOutputIsRefusedBeforeAnythingIsWritten) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  const fs::path disk = root_.path() / "disk";
  SmallDisk small(disk, "256k");
  if (!small.mounted()) GTEST_SKIP() << "this machine does not allow mounting a small disk";
  stand_in(": > \"$last\"");
  // A real video of about 250 kB a second, read by the real ffprobe on PATH: a second of it
  // and the containers' headers need more than the 256 kB disk holds.
  const fs::path match = make_noise_video(root_.path() / "match.mp4", 1);
  const fs::path output = disk / "highlight.mp4";
  write_file(output, "earlier export");
  for (const ExportEngine engine : {ExportEngine::cut_join, ExportEngine::single_pass}) {
    ExportRequest request{{{match.string(), 0, 1, "Goal"}}, output.string(), true, "source"};
    request.engine = engine;
    const std::string answer = text_of(run_highlight_export(request, ffmpeg(), temp()));
    const std::string start = "Not enough free space for the export in " + disk.string() + ": ";
    ASSERT_EQ(answer.substr(0, start.size()), start);
    EXPECT_TRUE(
        std::regex_match(answer.substr(start.size()),
                         std::regex("it needs about [0-9]+ kB, and 2[0-9][0-9] kB are free\\.")))
        << answer;
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(entries_of(disk), (std::set<std::string>{"highlight.mp4"}));
    EXPECT_EQ(read_file(output), "earlier export");
  }
}

TEST_F(RealFfmpeg, AnExportLargerThanTheRuntimeFolderSucceeds) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  // The desktop's runtime folder, a memory file system, here of 256 kB.
  const fs::path runtime = tmp_.path() / "runtime";
  SmallDisk small(runtime, "256k");
  if (!small.mounted()) GTEST_SKIP() << "this machine does not allow mounting a small disk";
  ScopedEnv runtime_dir("XDG_RUNTIME_DIR", runtime.string());
  const fs::path match = make_noise_video(tmp_.path() / "sources" / "match.mp4", 4);
  const fs::path out_folder = tmp_.path() / "out";
  fs::create_directories(out_folder);
  for (const ExportEngine engine : {ExportEngine::cut_join, ExportEngine::single_pass}) {
    SCOPED_TRACE(engine == ExportEngine::cut_join ? "cut-join" : "single-pass");
    const fs::path out = out_folder / "highlight.mp4";
    ExportRequest request{{{match.string(), 0, 1.5, "Goal"}, {match.string(), 2, 3.5, "Again"}},
                          out.string(),
                          true,
                          "source"};
    request.engine = engine;
    const auto r = export_highlight(request);
    ASSERT_TRUE(r.ok()) << text_of(r);
    EXPECT_NE(text_of(r).find("embedded"), std::string::npos) << text_of(r);
    EXPECT_GT(fs::file_size(out), 256u << 10);  // more than the runtime folder holds
    EXPECT_EQ(streams(out), "h264,video\n");
    EXPECT_NEAR(duration(out), 3.0, 0.15);
    // The runtime folder holds only the small files; nothing but the video and its
    // subtitles is left beside the output.
    for (const auto& e : fs::recursive_directory_iterator(runtime)) {
      if (e.is_regular_file()) {
        EXPECT_LT(e.file_size(), 16u << 10) << e.path();
      }
    }
    EXPECT_EQ(entries_of(out_folder), (std::set<std::string>{"highlight.mp4", "highlight.srt"}));
    fs::remove(out_folder / "highlight.srt");
  }
}

}  // namespace
}  // namespace tivra::media
