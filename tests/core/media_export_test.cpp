// The media commands against the real FFmpeg, on small videos generated at test time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/media/media_commands.hpp"
#include "core/stream/allow_list.hpp"
#include "core/stream/stream_url.hpp"
#include "core/support/private_folder.hpp"
#include "tests/core/media_real_ffmpeg.hpp"

namespace tivra::media {
namespace {
using namespace tivra::media::testing;

TEST_F(RealFfmpeg, CutsPassesOverAReversedClipAndJoins) {
  const fs::path src = make_video("match.mp4", 4);
  const fs::path out = tmp_.path() / "out" / "highlight.mp4";
  fs::create_directories(out.parent_path());
  // The join run's output is kept under its own name, so the delivered file can be compared with
  // it below.
  const KeptOutputs keep(ffmpeg_, "*concat*");
  // The middle clip ends before it starts and is skipped, yet the pieces keep each clip's place in
  // the list: clip_0000 and clip_0002 are joined, with no clip_0001. The two valid clips give 1.5
  // + 1.5 = 3.0 seconds.
  const auto r = export_highlight(
      {{{src.string(), 0, 1.5, ""}, {src.string(), 3, 2, "ignored"}, {src.string(), 2, 3.5, ""}},
       out.string(),
       false,
       "source"});
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r.value(), "✅ Export completed successfully: " + out.string() +
                           "\n🎞️ Quality: Same as Source");

  // The pieces were cut into a hidden folder beside the output and joined from there; the
  // folder is gone, and only the video is left beside the output.
  const std::string list = read_file(work() / "concat.txt");
  // The scratch folder is read from the first quoted path in the join list: for "file
  // '/out/<folder>/clip_0000.mp4'" the text between the first quote and the next gives that file,
  // and its parent is the folder.
  const std::size_t quote = list.find('\'');
  const fs::path scratch =
      fs::path(list.substr(quote + 1, list.find('\'', quote + 1) - quote - 1)).parent_path();
  // The pieces are cut in the output's own folder, so their size counts against the output's disk.
  EXPECT_EQ(scratch.parent_path(), out.parent_path());
  EXPECT_EQ(list, "file '" + (scratch / "clip_0000.mp4").string() + "'\nfile '" +
                      (scratch / "clip_0002.mp4").string() + "'\n");
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_EQ(folder_names(out.parent_path()), std::vector<std::string>{"highlight.mp4"});
  EXPECT_NEAR(duration(out), 3.0, 0.15);
  EXPECT_EQ(streams(out), "h264,video\naac,audio\n");
  // Without notes the delivered video is byte for byte the joined one: nothing is encoded after
  // the join.
  EXPECT_EQ(read_file(out), read_file(keep.kept("temp_merged.mp4")));
  // No notes were asked for, so no subtitles file is written to the work folder.
  EXPECT_FALSE(fs::exists(work() / "subtitles.srt"));
}

// Quality names match case for case: "1080P" is not "1080p", so the 320x240 source is left as it
// is and labelled "Same as Source", while "720p" scales it to 960x720, keeping its 4:3 shape.
TEST_F(RealFfmpeg, QualityScalesOnlyOnAnExactMatch) {
  const fs::path src = make_video("match.mp4", 2);
  struct Case {
    const char* quality;
    const char* size;
    const char* label;
  } cases[] = {
      {"720p", "960,720\n", "720p"},
      {"1080P", "320,240\n", "Same as Source"},
  };
  for (const auto& c : cases) {
    const fs::path out = tmp_.path() / (std::string(c.quality) + ".mp4");
    const auto r = export_highlight({{{src.string(), 0.5, 1, ""}}, out.string(), false, c.quality});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(size(out), c.size) << c.quality;
    EXPECT_EQ(r.value(),
              "✅ Export completed successfully: " + out.string() + "\n🎞️ Quality: " + c.label);
  }
}

TEST_F(RealFfmpeg, FailuresBeforeDeliveryLeaveTheOutputAlone) {
  const fs::path src = make_video("match.mp4", 2);
  const fs::path out = tmp_.path() / "existing.mp4";
  write_file(out, "earlier export");
  // A stale file in an existing work folder shows that the next export empties the folder first.
  ASSERT_TRUE(make_private_folder(private_dir()).ok());
  write_file(work() / "stale.txt", "left by the last export");

  // A clip from 1 to 1 has no length, so no valid clip is left.
  const auto none = export_highlight({{{src.string(), 1, 1, "x"}}, out.string(), true, "720p"});
  EXPECT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "No valid clips found.");
  // The folder was emptied before the clips were checked, and stays as a folder.
  EXPECT_TRUE(fs::is_directory(work()));
  EXPECT_TRUE(fs::is_empty(work()));

  const auto third = export_highlight({{{src.string(), 0, 0.5, ""},
                                        {src.string(), 1, 1.5, ""},
                                        {(tmp_.path() / "missing.mp4").string(), 0, 1, ""}},
                                       out.string(),
                                       false,
                                       "source"});
  EXPECT_FALSE(third.ok());
  // Clips are counted from 1 in the error: the third, missing source fails after two pieces were
  // cut.
  EXPECT_EQ(third.error(), "Failed to cut clip: 3");
  // Nothing was joined, and the pieces cut beside the output are gone.
  EXPECT_FALSE(fs::exists(work() / "concat.txt"));
  // No name beginning with a dot may remain beside the output, so the scratch folder is gone after
  // the failure.
  for (const auto& name : folder_names(tmp_.path())) EXPECT_NE(name.front(), '.') << name;
  EXPECT_EQ(read_file(out), "earlier export");

  // An empty list is refused with its own text, apart from a list whose clips are all invalid.
  const auto empty = export_highlight({{}, out.string(), false, "source"});
  EXPECT_EQ(empty.error(), "No clips to export.");
  EXPECT_EQ(read_file(out), "earlier export");
}

TEST_F(RealFfmpeg, NotesAreBurnedInEvenUnderAnAwkwardTemporaryFolder) {
  // Quotes, colons, backslashes and the filter graph's separators in the work folder's path.
  const fs::path awkward = tmp_.path() / "o'neil [a]:b,c;d\\e";
  fs::create_directories(awkward);
  // TMPDIR moves the work folder under the awkward path, as the expected work path below shows.
  ScopedEnv tmpdir("TMPDIR", awkward.string());
  const fs::path src = make_video("match.mp4", 3);
  // The videos on the way are made beside the output: an awkward folder there too.
  const fs::path out = awkward / "notes.mp4";
  const KeptOutputs keep(ffmpeg_, "*concat*");

  // Worked timing: "  Goal  " is trimmed; the clip from 1 to 1 is dropped with its note; the clip
  // from 1 to 2 has no note but moves time on by a second, so the last note starts at 1.5 + 1.0 =
  // 2.5 and ends at 3.5; its CRLF becomes a plain line break.
  const auto r = export_highlight({{{src.string(), 0, 1.5, "  Goal  "},
                                    {src.string(), 1, 1, "not shown"},
                                    {src.string(), 1, 2, ""},
                                    {src.string(), 0.5, 1.5, "Counter\r\nattack"}},
                                   out.string(),
                                   true,
                                   "source"});
  ASSERT_TRUE(r.ok()) << r.error();
  const fs::path work = user_folder(awkward) / "tivra_desk_export";
  EXPECT_EQ(r.value(), "✅ Export completed successfully!\n🎬 Video: " + out.string() +
                           "\n🎞️ Quality: Same as Source\n📝 SRT Subtitles: " +
                           (work / "subtitles.srt").string() +
                           "\n💡 Subtitles are embedded in the video (bottom center)."
                           "\n💾 SRT beside the video: " +
                           (awkward / "notes.srt").string());
  const std::string srt =
      "1\n00:00:00,000 --> 00:00:01,500\nGoal\n\n"
      "2\n00:00:02,500 --> 00:00:03,500\nCounter\nattack\n\n";
  EXPECT_EQ(read_file(work / "subtitles.srt"), srt);
  EXPECT_EQ(read_file(awkward / "notes.srt"), srt);
  EXPECT_EQ(streams(out), "h264,video\naac,audio\n");
  EXPECT_NEAR(duration(out), 3.5, 0.15);
  // Only the small files stay in the work folder until the next export.
  EXPECT_EQ(folder_names(work), (std::vector<std::string>{"concat.txt", "subtitles.srt"}));

  // The note shows at the bottom while its clip plays, and nowhere else.
  const fs::path joined = keep.kept("temp_merged.mp4");
  // At 0.7 s the first note is on screen, so the bottom strip differs from the joined video's; at
  // 2.0 s the clip has no note and the strips nearly match.
  EXPECT_GT(mean_difference(bottom_strip(out, 0.7), bottom_strip(joined, 0.7)), 4.0);
  EXPECT_LT(mean_difference(bottom_strip(out, 2.0), bottom_strip(joined, 2.0)), 2.0);
}

TEST_F(RealFfmpeg, FailedBurnInDeliversTheJoinedVideo) {
  const fs::path src = make_video("match.mp4", 2);
  // An FFmpeg in the working directory that refuses every subtitle run.
  const KeptOutputs keep(ffmpeg_, "*concat*", "case \"$*\" in *subtitles=*) exit 1;; esac");
  const fs::path out = tmp_.path() / "existing.mp4";
  write_file(out, "earlier export");

  const auto r = export_highlight({{{src.string(), 0, 1, "Goal"}}, out.string(), true, "720p"});
  ASSERT_TRUE(r.ok()) << r.error();
  // The failed burn-in changes only the message line; the SRT is still kept beside the output,
  // named after it.
  EXPECT_EQ(r.value(), "✅ Export completed successfully!\n🎬 Video: " + out.string() +
                           "\n🎞️ Quality: 720p\n📝 SRT Subtitles: " +
                           (work() / "subtitles.srt").string() +
                           "\n💡 Subtitles file saved separately.\n💾 SRT beside the video: " +
                           (tmp_.path() / "existing.srt").string());
  // The earlier file at the output path is replaced by the joined video, without notes.
  EXPECT_EQ(read_file(out), read_file(keep.kept("temp_merged.mp4")));
  EXPECT_EQ(read_file(work() / "subtitles.srt"), "1\n00:00:00,000 --> 00:00:01,000\nGoal\n\n");
  EXPECT_EQ(read_file(tmp_.path() / "existing.srt"), read_file(work() / "subtitles.srt"));
}

TEST_F(RealFfmpeg, NotesNeitherAddNorDropCuesWhenFfmpegReadsTheSubtitles) {
  const fs::path srt = tmp_.path() / "subtitles.srt";
  // The clips last 2, 3 and 1 seconds, so the cues must fall at 0–2, 2–5 and 5–6, whatever their
  // text holds: a blank line, a line shaped like a timing line, and a bare CR.
  write_file(srt, srt_text({{"/v", 0, 2, "Goal\n\nafter a blank line"},
                            {"/v", 0, 3, "00:00:00,000 --> 00:00:09,000"},
                            {"/v", 0, 1, "1\r00:00:20,000 --> 00:00:21,000\nfake cue"}}));
  // Read by FFmpeg's own subtitle reader and written out again (it separates a cue's lines
  // with CRLF): three cues, each at its clip's place, with the notes' text.
  const fs::path back = tmp_.path() / "read-back.srt";
  // FFmpeg converts the SRT to SRT, so the check is on how its own reader understood the cues.
  ASSERT_TRUE(run_process(ffmpeg_.string(),
                          {"-v", "error", "-y", "-i", srt.string(), back.string()}, Output::discard)
                  .succeeded());
  // The blank line inside a note is gone, and the arrow in a note's text is written as a different
  // arrow character, so no note line is read as a timing line.
  EXPECT_EQ(read_file(back),
            "1\n00:00:00,000 --> 00:00:02,000\nGoal\r\nafter a blank line\n\n"
            "2\n00:00:02,000 --> 00:00:05,000\n00:00:00,000 \xE2\x86\x92 00:00:09,000\n\n"
            "3\n00:00:05,000 --> 00:00:06,000\n1\r\n00:00:20,000 \xE2\x86\x92 "
            "00:00:21,000\r\nfake cue\n\n");
}

TEST_F(RealFfmpeg, JoinAndBurnInKeepPictureAndSoundTogether) {
  const fs::path src = make_sync_video("sync.mp4", 3);
  // The source itself must be in sync to under 4 ms, so a larger offset afterwards comes from the
  // join or the burn-in.
  const double source_offset = worst_sync_offset(src);
  ASSERT_GE(source_offset, 0);
  ASSERT_LT(source_offset, 0.004);
  const fs::path out = tmp_.path() / "synced.mp4";
  const KeptOutputs keep(ffmpeg_, "*concat*");
  const auto r =
      export_highlight({{{src.string(), 0.5, 1.7, "first"}, {src.string(), 1.5, 2.7, "second"}},
                        out.string(),
                        true,
                        "source"});
  ASSERT_TRUE(r.ok()) << r.error();
  ASSERT_NE(r.value().find("embedded"), std::string::npos) << r.value();
  for (const fs::path& file : {keep.kept("temp_merged.mp4"), out}) {
    const double worst = worst_sync_offset(file);
    EXPECT_GE(worst, 0) << file;
    // Less than a quarter of a frame at 30 fps.
    EXPECT_LT(worst, 0.008) << file;
  }
}

TEST_F(RealFfmpeg, ThumbnailsEveryIntervalAsServableUrlsInOrder) {
  const fs::path src = make_video("long.mp4", 60, 5, false);
  // A 60-second video at one picture every 10 seconds gives 6 images; at every 30 seconds, 2.
  const auto first = generate_video_thumbnails(src.string(), 10);
  ASSERT_TRUE(first.ok()) << first.error();
  ASSERT_EQ(first.value().size(), 6u);
  const fs::path parent = private_dir() / "tivra_desk_thumbnails";
  // Each call makes exactly one new folder under the thumbnails folder.
  ASSERT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1);
  const fs::path folder = fs::directory_iterator(parent)->path();
  EXPECT_EQ(folder.filename().string().size(), 36u);
  for (std::size_t i = 0; i < first.value().size(); ++i) {
    // Images are numbered from 1; the fixed "thumb_000" prefix fits single-digit counts such as
    // these 6.
    const fs::path image = folder / ("thumb_000" + std::to_string(i + 1) + ".jpg");
    EXPECT_EQ(first.value()[i], stream::stream_url(image.string()));
    EXPECT_TRUE(fs::is_regular_file(image));
    // Each URL is what stream_url gives for the image's path, and that path is on the allow list,
    // so it can be served.
    EXPECT_TRUE(stream::is_path_allowed(image.string()));
  }

  // Another call gets a folder of its own.
  const auto second = generate_video_thumbnails(src.string(), 30);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second.value().size(), 2u);
  EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 2);
  // The second call's URLs do not name the first call's folder.
  EXPECT_EQ(second.value()[0].find(folder.filename().string()), std::string::npos);
}

TEST_F(RealFfmpeg, ThumbnailFailuresAndMissingFfmpeg) {
  const fs::path broken = tmp_.path() / "broken.mp4";
  write_file(broken, "not a video");
  const auto unreadable = generate_video_thumbnails(broken.string(), 10);
  EXPECT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error(), "FFmpeg thumbnail üretirken hata verdi.");
  const fs::path parent = private_dir() / "tivra_desk_thumbnails";
  ASSERT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1);
  // A failed run still makes its own folder but leaves it empty.
  EXPECT_TRUE(fs::is_empty(fs::directory_iterator(parent)->path()));

  // With no FFmpeg anywhere both commands fail with the locator's text and touch nothing.
  TempFolder empty;
  // Both the working directory and PATH point at an empty folder, so no FFmpeg is found in either
  // place.
  ScopedCwd cwd(empty.path());
  ScopedEnv path("PATH", empty.path().string());
  const std::string not_found =
      "FFmpeg binary bulunamadı veya çalıştırılamadı. Mimari: x86_64. Beklenen dosya: ffmpeg.";
  EXPECT_EQ(generate_video_thumbnails(broken.string(), 10).error(), not_found);
  const auto r = export_highlight({{{broken.string(), 0, 1, ""}}, "/nowhere.mp4", false, ""});
  EXPECT_EQ(r.error(), not_found);
  // The export fails before the work folder is made.
  EXPECT_FALSE(fs::exists(work()));
}

}  // namespace
}  // namespace tivra::media
