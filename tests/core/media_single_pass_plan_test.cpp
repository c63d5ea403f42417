// The single-pass export's pure parts: the one FFmpeg run (arguments and filter graph),
// FFmpeg's progress output, the fraction of a job over its runs and the time-left text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/media/job_progress.hpp"
#include "core/media/progress_parser.hpp"
#include "core/media/single_pass_plan.hpp"
#include "core/media/subtitles.hpp"

namespace tivra::media {
namespace {
using Args = std::vector<std::string>;

PictureFacts picture(int w, int h, const char* rate, int index = 0) {
  PictureFacts p;
  p.index = index;
  p.width = w;
  p.height = h;
  p.frame_rate = rate;
  return p;
}

SoundFacts sound(int rate, int channels, const char* layout) {
  return {1, "aac", rate, channels, layout};
}

const std::string kStyle =
    ":force_style='FontName=Arial,FontSize=28,PrimaryColour=&H00FFFFFF,OutlineColour=&H00000000,"
    "BorderStyle=1,Outline=2,Shadow=2,Alignment=2,MarginV=20'";

// Each case runs one export through single_pass_run and checks both the filter graph text and the
// argument list. In the first case, the clip from 12.5 to 15 becomes "-ss 12.5 -t 2.5" and
// "trim=duration=2.5", and "source" quality keeps the 1280x720 canvas. In the second case, the
// 720p canvas comes from the first clip: 320x240 scaled to height 720 is 960x720. Every clip takes
// that clip's rate, 25/1, and its sound, 44100 mono. Because 2.2 - 1 in double is
// 1.2000000000000002, it is printed in full.
TEST(SinglePassPlan, ArgumentsAndGraphForEachKindOfExport) {
  const PictureFacts hd = picture(1280, 720, "30/1");
  const PictureFacts small = picture(320, 240, "25/1");
  const PictureFacts other = picture(400, 300, "24000/1001", 2);
  const SoundFacts stereo = sound(48000, 2, "stereo");
  const SoundFacts mono = sound(44100, 1, "");
  // The path holds a quote, a colon, brackets, commas and semicolons. It reaches FFmpeg only as
  // its own "-i" argument, unchanged. The graph names inputs by number, so the path never appears
  // there.
  const std::string odd = "/v/o'neil: \"final\" [1],2;3.mp4";
  // The expected graph and arguments for one export, with the quality name and optional burn-in
  // filter that produce them.
  struct Case {
    const char* what;
    std::vector<SourceClip> clips;
    const char* quality;
    std::optional<std::string> burn_in;
    std::string graph;
    Args args;
  } cases[] = {
      {"one clip at the source size",
       {{{"/v/match.mp4", 12.5, 15, "n"}, hd, stereo}},
       "source",
       std::nullopt,
       "[0:0]scale=1280:720:force_original_aspect_ratio=decrease:force_divisible_by=2,"
       "pad=1280:720:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=30/1:start_time=0,trim=duration=2.5[v0];\n"
       "[0:1]aformat=sample_rates=48000:channel_layouts=stereo[a0];\n"
       "[v0][a0]concat=n=1:v=1:a=1[v][a]\n",
       {"-y",           "-ss",       "12.5",         "-t",
        "2.5",          "-i",        "/v/match.mp4", "-filter_complex_script",
        "/w/graph.txt", "-map",      "[v]",          "-map",
        "[a]",          "-c:v",      "libx264",      "-c:a",
        "aac",          "-preset",   "veryfast",     "-pix_fmt",
        "yuv420p",      "/w/out.mp4"}},
      {"clips across videos of other sizes, rates and sound, one silent, scaled, with notes",
       {{{"/v/a.mp4", 1, 2.2, ""}, small, mono},
        {{"/v/b.mp4", 0.5, 1, ""}, hd, stereo},
        {{"/v/c.mp4", 3, 4, ""}, other, std::nullopt}},
       "720p",
       burn_in_filter("/w/subtitles.srt"),
       "[0:0]scale=960:720:force_original_aspect_ratio=decrease:force_divisible_by=2,"
       "pad=960:720:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=25/"
       "1:start_time=0,trim=duration=1.2000000000000002[v0];\n"
       "[0:1]aformat=sample_rates=44100:channel_layouts=mono[a0];\n"
       "[1:0]scale=960:720:force_original_aspect_ratio=decrease:force_divisible_by=2,"
       "pad=960:720:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=25/1:start_time=0,trim=duration=0.5[v1];\n"
       "[1:1]aformat=sample_rates=44100:channel_layouts=mono[a1];\n"
       "[2:2]scale=960:720:force_original_aspect_ratio=decrease:force_divisible_by=2,"
       "pad=960:720:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=25/1:start_time=0,trim=duration=1[v2];\n"
       "anullsrc=r=44100:cl=mono:d=1[a2];\n"
       "[v0][a0][v1][a1][v2][a2]concat=n=3:v=1:a=1[joined][a];\n"
       "[joined]subtitles='/w/subtitles.srt'" +
           kStyle + "[v]\n",
       {"-y",           "-ss",      "1",        "-t",        "1.2000000000000002",
        "-i",           "/v/a.mp4", "-ss",      "0.5",       "-t",
        "0.5",          "-i",       "/v/b.mp4", "-ss",       "3",
        "-t",           "1",        "-i",       "/v/c.mp4",  "-filter_complex_script",
        "/w/graph.txt", "-map",     "[v]",      "-map",      "[a]",
        "-c:v",         "libx264",  "-c:a",     "aac",       "-preset",
        "veryfast",     "-pix_fmt", "yuv420p",  "/w/out.mp4"}},
      {"no sound in any source, a path with quotes and colons, notes under an awkward folder",
       {{{odd, 0, 2, ""}, other, std::nullopt}, {{odd, 5, 6, ""}, other, std::nullopt}},
       "1080p",
       burn_in_filter("/t/it's:here/subtitles.srt"),
       "[0:2]scale=1440:1080:force_original_aspect_ratio=decrease:force_divisible_by=2,"
       "pad=1440:1080:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=24000/"
       "1001:start_time=0,trim=duration=2[v0];\n"
       "[1:2]scale=1440:1080:force_original_aspect_ratio=decrease:force_divisible_by=2,"
       "pad=1440:1080:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=24000/"
       "1001:start_time=0,trim=duration=1[v1];\n"
       "[v0][v1]concat=n=2:v=1:a=0[joined];\n"
       "[joined]subtitles='/t/it\\'\\''s\\:here/subtitles.srt'" +
           kStyle + "[v]\n",
       {"-y",
        "-ss",
        "0",
        "-t",
        "2",
        "-i",
        odd,
        "-ss",
        "5",
        "-t",
        "1",
        "-i",
        odd,
        "-filter_complex_script",
        "/w/graph.txt",
        "-map",
        "[v]",
        "-c:v",
        "libx264",
        "-c:a",
        "aac",
        "-preset",
        "veryfast",
        "-pix_fmt",
        "yuv420p",
        "/w/out.mp4"}},
  };
  // The graph path is the argument after "-filter_complex_script". The output path is always the
  // last argument.
  for (const auto& c : cases) {
    const SinglePassRun run =
        single_pass_run(c.clips, quality_for(c.quality), c.burn_in, "/w/graph.txt", "/w/out.mp4");
    EXPECT_EQ(run.graph, c.graph) << c.what;
    EXPECT_EQ(run.args, c.args) << c.what;
  }
}

// Only the second clip's size varies. From these cases, the run size shrinks as the picture grows:
// 24 at 1080p or smaller, 6 at 3840x2160, and 2 at the largest.
TEST(SinglePassPlan, LargeExportsGoInPartsOfBoundedSize) {
  auto of_size = [](int w, int h) {
    return std::vector<SourceClip>{{{"/a.mp4", 0, 1, ""}, picture(640, 360, "25/1"), std::nullopt},
                                   {{"/b.mp4", 0, 1, ""}, picture(w, h, "25/1"), std::nullopt}};
  };
  EXPECT_EQ(clips_per_run(of_size(1920, 1080)), 24u);
  EXPECT_EQ(clips_per_run(of_size(1280, 720)), 24u);
  EXPECT_EQ(clips_per_run(of_size(3840, 2160)), 6u);
  EXPECT_EQ(clips_per_run(of_size(16384, 16384)), 2u);
  // run_sizes splits a clip count into even runs no larger than the cap, with larger runs first.
  // For example, 25 needs two runs of 13 and 12, 50 needs three runs of 17, 17 and 16, and 0 gives
  // no runs.
  EXPECT_EQ(run_sizes(24, 24), (std::vector<std::size_t>{24}));
  EXPECT_EQ(run_sizes(25, 24), (std::vector<std::size_t>{13, 12}));
  EXPECT_EQ(run_sizes(50, 24), (std::vector<std::size_t>{17, 17, 16}));
  EXPECT_EQ(run_sizes(0, 24), (std::vector<std::size_t>{}));

  // A later part: the notes shifted to where it starts, the sound left uncompressed.
  const RunFormat format{{640, 360}, "25/1", SoundFormat{48000, "stereo"}};
  // 61.5 is where this part starts in the whole export. With true, as the checked tail shows, the
  // sound is written as pcm_s16le into a .mov part.
  const SinglePassRun part =
      encode_run({{{"/a.mp4", 2, 3, ""}, picture(640, 360, "25/1"), sound(48000, 2, "stereo")}},
                 format, burn_in_filter("/w/s.srt"), 61.5, true, "/w/g.txt", "/w/part_0001.mov");
  // Timestamps are moved forward by 61.5 s before the subtitles filter and back afterwards. This
  // lets a notes file timed for the whole export show the right lines inside this part.
  EXPECT_EQ(part.graph,
            "[0:0]scale=640:360:force_original_aspect_ratio=decrease:force_divisible_by=2,"
            "pad=640:360:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=25/1:start_time=0,trim=duration=1[v0];\n"
            "[0:1]aformat=sample_rates=48000:channel_layouts=stereo[a0];\n"
            "[v0][a0]concat=n=1:v=1:a=1[joined][a];\n"
            "[joined]setpts=PTS+61.5/TB,subtitles='/w/s.srt'" +
                kStyle + ",setpts=PTS-61.5/TB[v]\n");
  // Only the last 9 arguments are compared: the codecs, preset, pixel format and part path.
  EXPECT_EQ(std::vector<std::string>(part.args.end() - 9, part.args.end()),
            (Args{"-c:v", "libx264", "-c:a", "pcm_s16le", "-preset", "veryfast", "-pix_fmt",
                  "yuv420p", "/w/part_0001.mov"}));

  // The concat demuxer reads the list with "-safe 0". Picture is copied, while sound is resampled
  // with async and re-encoded to aac, so gaps where parts meet are closed. Without sound, only
  // video is mapped.
  EXPECT_EQ(join_parts_args("/w/parts.txt", true, "/w/out.mp4"),
            (Args{"-y", "-f", "concat", "-safe", "0", "-i", "/w/parts.txt", "-map", "0:v", "-map",
                  "0:a", "-af", "aresample=async=1:min_hard_comp=0.001:first_pts=0", "-c:a", "aac",
                  "-c:v", "copy", "/w/out.mp4"}));
  EXPECT_EQ(join_parts_args("/w/parts.txt", false, "/w/out.mp4"),
            (Args{"-y", "-f", "concat", "-safe", "0", "-i", "/w/parts.txt", "-map", "0:v", "-c:v",
                  "copy", "/w/out.mp4"}));
}

// Examples: 854x480 at 1080p gives 1922x1080 (1921.5 goes to even), and 1080x1920 at 720p gives
// 406x720. A rotation of 90 or 270 swaps width and height, while 180 does not. "source" takes
// 321x241 down to 320x240, and "1080P" counts as "1080p".
TEST(SinglePassPlan, CanvasFollowsTheFirstClipAsTheScaleFilterWould) {
  struct Case {
    int w, h, rotation;
    const char* quality;
    int canvas_w, canvas_h;
  } cases[] = {
      {1280, 720, 0, "1080p", 1920, 1080},    {854, 480, 0, "1080p", 1922, 1080},
      {320, 240, 0, "720p", 960, 720},        {1080, 1920, 0, "720p", 406, 720},
      {1920, 1080, 270, "720p", 406, 720},    {1920, 1080, 180, "720p", 1280, 720},
      {321, 241, 0, "source", 320, 240},      {1920, 1080, 0, "1080P", 1920, 1080},
      {1920, 1080, 90, "source", 1080, 1920},
  };
  for (const auto& c : cases) {
    PictureFacts first = picture(c.w, c.h, "25/1");
    first.rotation = c.rotation;
    const Canvas canvas = output_canvas(first, quality_for(c.quality));
    EXPECT_EQ(canvas.width, c.canvas_w) << c.w << "x" << c.h << " " << c.quality;
    EXPECT_EQ(canvas.height, c.canvas_h) << c.w << "x" << c.h << " " << c.quality;
  }
}

// A usable base rate is kept, as 30000/1001 is. 90000/1 gives way to the average of 60/1. When
// neither rate is usable, whether 0/0, empty, 1/2 or "x", the result is 25/1.
TEST(SinglePassPlan, RateAndLayoutWhenTheSourceLeavesThemOpen) {
  struct Case {
    const char* base;
    const char* average;
    const char* rate;
  } cases[] = {
      {"30000/1001", "29/1", "30000/1001"},
      {"90000/1", "60/1", "60/1"},
      {"0/0", "0/0", "25/1"},
      {"", "24/1", "24/1"},
      {"1/2", "x", "25/1"},
  };
  for (const auto& c : cases) {
    PictureFacts p = picture(640, 480, c.base);
    p.avg_frame_rate = c.average;
    EXPECT_EQ(output_rate(p), c.rate) << c.base << " " << c.average;
  }
  // A named layout is kept. An empty or "unknown" one is named from the channel count, so 1 gives
  // mono and 2 gives stereo.
  EXPECT_EQ(layout_name(sound(48000, 6, "5.1(side)")), "5.1(side)");
  EXPECT_EQ(layout_name(sound(48000, 1, "")), "mono");
  EXPECT_EQ(layout_name(sound(48000, 2, "unknown")), "stereo");
}

// The same output is fed in pieces of 1 byte, 7 bytes and all at once, and it must give the same
// blocks each time. Each "progress=" line closes a block. "\r\n" ends lines just as "\n" does.
TEST(ProgressParser, BlocksFromPiecesCutAnywhere) {
  const std::string output =
      "frame=0\nout_time_us=N/A\nout_time=N/A\nprogress=continue\n"
      "frame=12\r\nout_time_us=480000\r\nout_time=00:00:00.480000\r\nprogress=continue\r\n"
      "out_time=00:01:02.5\nprogress=continue\n"
      "out_time_us=-23220\nprogress=continue\n"
      "frame=90\nout_time_us=3000000\nspeed=2.1x\nprogress=end\n";
  // N/A gives no time. out_time is used when out_time_us is missing, so 00:01:02.5 becomes
  // 62500000. A negative time is kept. progress=end marks the last block.
  const std::vector<std::string> expected = {"none", "480000", "62500000", "-23220", "3000000 end"};
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, output.size()}) {
    ProgressParser parser;
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < output.size(); at += piece) {
      parser.feed(std::string_view(output).substr(at, piece), [&](const ProgressBlock& b) {
        blocks.push_back((b.out_time_us ? std::to_string(*b.out_time_us) : "none") +
                         (b.end ? " end" : ""));
      });
    }
    EXPECT_EQ(blocks, expected) << "pieces of " << piece;
  }
}

// 01:02:03.04 is 3723 s plus 40000 us, which is 3723040000. A leading minus is allowed. All three
// fields and a fraction of 1 to 6 digits are required.
TEST(ProgressParser, TimeTexts) {
  EXPECT_EQ(parse_progress_time("00:00:00.000000"), 0);
  EXPECT_EQ(parse_progress_time("01:02:03.04"), 3723040000);
  EXPECT_EQ(parse_progress_time("-00:00:00.023220"), -23220);
  for (const char* bad :
       {"N/A", "", "1:2", "00:00:01", "00:00:01.", "00:0a:01.5", "00:00:01.1234567"}) {
    EXPECT_EQ(parse_progress_time(bad), std::nullopt) << bad;
  }
}

// The weights total 12. Stage 0 at half done is 1.5/12 = 0.125, and stage 2 at half done is (4 +
// 2)/12 = 0.5. "within" is clamped to 0..1, so 7 counts as 1 and -1 as 0. A stage past the end
// counts as all done, and an empty list gives 0.
TEST(JobProgress, FractionOverRunsOfDifferentWeight) {
  const std::vector<JobStage> stages = {{"cut", 3}, {"cut", 1}, {"join", 4}, {"subtitles", 4}};
  struct Case {
    std::size_t stage;
    double within;
    double fraction;
  } cases[] = {
      {0, 0, 0}, {0, 0.5, 0.125}, {1, 0, 0.25},     {1, 1, 1.0 / 3}, {2, 0.5, 0.5},
      {3, 1, 1}, {3, 7, 1},       {2, -1, 1.0 / 3}, {99, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(job_fraction(stages, c.stage, c.within), c.fraction)
        << c.stage << " " << c.within;
  }
  EXPECT_EQ(job_fraction({}, 0, 0.5), 0);
}

// The clock starts at 100. The first moving report is 0.05 at 105.5, and the pace is measured from
// there. At 107.5 the fraction is 0.25, a gain of 0.2 in 2 s, so the remaining 0.75 takes 7.5 s.
// Earlier reports have no estimate.
TEST(JobProgress, ReportsNeverGoBackAndEstimateTheRestFromThePaceOnceItMoves) {
  double now = 100;
  std::vector<ProgressReport> reports;
  JobProgress job(
      {{"encode", 10}}, [&](const ProgressReport& r) { reports.push_back(r); },
      [&] { return now; });
  job.begin(0);
  now += 5;  // FFmpeg opens its sources: no pace yet
  job.advance(0);
  now += 0.5;
  job.advance(0.05);  // it moves
  now += 0.5;
  job.advance(0.1);  // too early to tell
  now += 1.5;
  job.advance(0.25);  // 0.2 in 2 s: 7.5 s to go
  // The fraction stays at 0.25 in report 5.
  job.begin(0);       // a second try of the run starts where the bar stands, not lower
  now += 2;
  // At 109.5 the fraction is 0.85, a gain of 0.8 over 4 s since 105.5. That is 0.2 per second, so
  // the remaining 0.15 takes 0.75 s.
  job.advance(0.85);  // 0.8 in 4 s
  job.advance(1);
  ASSERT_EQ(reports.size(), 8u);
  EXPECT_EQ(reports[0].fraction, 0);
  EXPECT_EQ(reports[0].stage, "encode");
  for (int i : {0, 1, 2, 3}) {
    EXPECT_EQ(reports[i].seconds_left, std::nullopt) << i;
    EXPECT_EQ(reports[i].time_left, "") << i;
  }
  EXPECT_DOUBLE_EQ(reports[4].fraction, 0.25);
  EXPECT_DOUBLE_EQ(*reports[4].seconds_left, 7.5);
  EXPECT_EQ(reports[4].time_left, "about 8 s left");
  EXPECT_DOUBLE_EQ(reports[5].fraction, 0.25);
  EXPECT_DOUBLE_EQ(reports[6].fraction, 0.85);
  EXPECT_NEAR(*reports[6].seconds_left, 0.75, 1e-9);
  EXPECT_EQ(reports[7].fraction, 1);
  EXPECT_EQ(reports[7].seconds_left, 0);
  EXPECT_EQ(reports[7].time_left, "");
}

// The weights total 10. Finishing runs 2, 0 and 1 in that order reports 0.2, 0.4 and 0.5. Half of
// the join adds 2.5 to make 0.75.
TEST(JobProgress, RunsSideBySideCountAsTheyEndInAnyOrder) {
  std::vector<double> fractions;
  JobProgress job(
      {{"encode", 2}, {"copy", 1}, {"encode", 2}, {"join", 5}},
      [&](const ProgressReport& r) { fractions.push_back(r.fraction); }, [] { return 0.0; });
  job.finish(2);
  job.finish(0);
  job.finish(9);  // no such run: nothing is told
  job.finish(1);
  job.begin(3);  // the runs beside each other are done; the join follows
  job.advance(0.5);
  EXPECT_EQ(fractions, (std::vector<double>{0.2, 0.4, 0.5, 0.5, 0.75}));
}

// Seconds are rounded to whole units under 10 s, with 1 s as the least. From 10 s to 57 s they
// round to 5 s, and above that to 10 s within minutes. Hours are shown with whole minutes. For
// example, 125 s gives 2 min 10 s and 2 h 59 min 50 s gives 3 h. Zero and negative times show 1 s.
TEST(JobProgress, TimeLeftText) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "about 1 s left"},
      {0.4, "about 1 s left"},
      {7.4, "about 7 s left"},
      {9.6, "about 10 s left"},
      {12, "about 10 s left"},
      {13, "about 15 s left"},
      {57.4, "about 55 s left"},
      {58, "about 1 min left"},
      {80, "about 1 min 20 s left"},
      {84, "about 1 min 20 s left"},
      {125, "about 2 min 10 s left"},
      {599, "about 10 min left"},
      {3599, "about 1 h left"},
      {3600 + 5 * 60 + 20, "about 1 h 5 min left"},
      {2 * 3600 + 59 * 60 + 50, "about 3 h left"},
      {-3, "about 1 s left"},
  };
  for (const auto& c : cases) EXPECT_EQ(time_left_text(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace tivra::media
