/*
 * Checks the functions that build export and locator inputs and texts, without running any
 * process. These cover the ordered list of FFmpeg candidates and append_unique, the quoting and
 * not-found texts, and the quality table. They also cover the cut, join, burn-in and thumbnail
 * argument lists, the piece names and which clips take part, the concat list text with its lossy
 * UTF-8, and the completion reports. Each test compares exact strings or lists, so the expected
 * values show the precise output format.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/media/export_plan.hpp"
#include "core/media/ffmpeg_locator.hpp"
#include "core/media/text.hpp"
#include "core/media/thumbnails.hpp"

namespace tivra::media {
namespace {
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Paths become strings so a failed EXPECT_EQ prints readable lists.
std::vector<std::string> texts(const std::vector<fs::path>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(p.string());
  return out;
}

TEST(FfmpegCandidates, ExecutableFolderThenResourceFolderThenWorkingDirectory) {
#ifdef _WIN32
  GTEST_SKIP() << "the table holds the Linux file names and separators";
#endif
  // Each base folder yields itself, binaries/ and resources/: first the executable's folder, then
  // the resource folder. The ten working-directory entries follow. That makes 3 + 3 + 10 = 16
  // candidates.
  EXPECT_EQ(texts(ffmpeg_candidates(fs::path("/opt/tivra/bin/tivra"), fs::path("/opt/res"))),
            (Args{
                "/opt/tivra/bin/ffmpeg",
                "/opt/tivra/bin/binaries/ffmpeg",
                "/opt/tivra/bin/resources/ffmpeg",
                "/opt/res/ffmpeg",
                "/opt/res/binaries/ffmpeg",
                "/opt/res/resources/ffmpeg",
                "ffmpeg",
                "core/ffmpeg",
                "core/resources/ffmpeg",
                "core/binaries/ffmpeg",
                "binaries/ffmpeg",
                "core/resources/binaries/ffmpeg",
                "core/binaries/binaries/ffmpeg",
                "resources/ffmpeg",
                "core/resources/resources/ffmpeg",
                "core/binaries/resources/ffmpeg",
            }));
}

TEST(FfmpegCandidates, SkipsWhatCannotBeDeterminedAndDropsRepeatedFolders) {
#ifdef _WIN32
  GTEST_SKIP() << "the counts are those of the Linux file names";
#endif
  // With neither folder known, only the ten working-directory entries remain, starting with the
  // bare name.
  const auto working_directory_only = texts(ffmpeg_candidates(std::nullopt, std::nullopt));
  ASSERT_EQ(working_directory_only.size(), 10u);
  EXPECT_EQ(working_directory_only.front(), "ffmpeg");

  // A bare file name has no parent folder, so it adds nothing either.
  EXPECT_EQ(ffmpeg_candidates(fs::path("tivra"), std::nullopt).size(), 10u);

  // The resource folder equal to the executable's folder (however it is written) adds nothing.
  for (const char* same : {"/opt/tivra/bin", "/opt//tivra/bin", "/opt/tivra//bin"}) {
    // A resource folder equal to the executable's folder, extra slashes included, is dropped: 3 +
    // 10 = 13. list[2] is the last candidate from the executable's folder and list[3] the first
    // working-directory entry.
    const auto list = texts(ffmpeg_candidates(fs::path("/opt/tivra/bin/tivra"), fs::path(same)));
    ASSERT_EQ(list.size(), 13u) << same;
    EXPECT_EQ(list[2], "/opt/tivra/bin/resources/ffmpeg");
    EXPECT_EQ(list[3], "ffmpeg");
  }
}

TEST(FfmpegCandidates, AppendUniqueComparesFolderByFolder) {
  std::vector<fs::path> list;
  for (const char* p :
       {"/a/b/ffmpeg", "/a//b/ffmpeg", "a/b/ffmpeg", "/a/b/c/../ffmpeg", "/a/b/ffmpeg"}) {
    // The comparison is element by element, so a doubled slash and the exact repeat are dropped.
    // The relative form and the unresolved ".." are kept as different paths.
    append_unique(list, p);
  }
  EXPECT_EQ(texts(list), (Args{"/a/b/ffmpeg", "a/b/ffmpeg", "/a/b/c/../ffmpeg"}));
}

TEST(FfmpegLocatorText, QuotedPathsAndFailureText) {
  EXPECT_EQ(quoted_path("/usr/bin/ffmpeg"), "\"/usr/bin/ffmpeg\"");
  // Inside the double quotes, each double quote and each backslash gets a preceding backslash.
  EXPECT_EQ(quoted_path(R"(/tmp/a "b"\c)"), R"("/tmp/a \"b\"\\c")");
#ifdef _WIN32
  const std::string expected_file = "ffmpeg.exe.";
#else
  const std::string expected_file = "ffmpeg.";
#endif
  // The not-found text ends with the platform's file name followed by a full stop.
  EXPECT_EQ(ffmpeg_not_found_text(),
            "FFmpeg binary bulunamadı veya çalıştırılamadı. Mimari: x86_64. Beklenen dosya: " +
                expected_file);
}

TEST(ExportPlan, QualityTableIsExact) {
  struct Case {
    const char* given;
    const char* label;
    std::optional<std::string> filter;
  } cases[] = {
      {"1080p", "1080p", "scale=-2:1080"}, {"720p", "720p", "scale=-2:720"},
      {"1080P", "Same as Source", {}},     {"720", "Same as Source", {}},
      {"source", "Same as Source", {}},    {"", "Same as Source", {}},
      {" 720p", "Same as Source", {}},
  };
  // Only the exact lower-case "1080p" and "720p" get a scale filter, and -2 keeps the width even
  // at the source's proportions. Other casing, a missing "p" or a leading space all fall to Same
  // as Source with no filter.
  for (const auto& c : cases) {
    const Quality q = quality_for(c.given);
    EXPECT_EQ(q.label, c.label) << c.given;
    EXPECT_EQ(q.scale_filter, c.filter) << c.given;
  }
}

// The start and the length are written as the shortest text that reads back to the same double.
// The length is end minus start, so 3.3 - 1.1 shows as 2.1999999999999997, 1e6 as 1000000 and
// 0.000001 without an exponent.
TEST(ExportPlan, CutArgumentsWriteShortestRoundTripNumbers) {
  const Quality source = quality_for("source");
  struct Case {
    double start, end;
    const char* start_text;
    const char* length_text;
  } cases[] = {
      {12, 24, "12", "12"},
      {0, 12.5, "0", "12.5"},
      {1.1, 3.3, "1.1", "2.1999999999999997"},
      {0.1, 2.300000000000001, "0.1", "2.200000000000001"},
      {1e6, 1e6 + 0.25, "1000000", "0.25"},
      {0.000001, 1, "0.000001", "0.999999"},
  };
  for (const auto& c : cases) {
    const ExportClip clip{"/v/match.mp4", c.start, c.end, ""};
    EXPECT_EQ(cut_args(clip, source, "/w/clip_0000.mp4"),
              (Args{"-y", "-ss", c.start_text, "-i", "/v/match.mp4", "-t", c.length_text, "-c:v",
                    "libx264", "-c:a", "aac", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                    "/w/clip_0000.mp4"}))
        << c.start << " " << c.end;
  }
}

TEST(ExportPlan, ArgumentListsOfScaledCutJoinAndBurnIn) {
  const ExportClip clip{"-odd name's.mp4", 2, 4.5, "note"};
  // The scale filter appears only when the quality has one, right before the codecs. A file name
  // starting with "-" follows -i, so it is read as an input. Length 4.5 - 2 gives 2.5.
  EXPECT_EQ(cut_args(clip, quality_for("720p"), "/w/clip_0003.mp4"),
            (Args{"-y", "-ss", "2", "-i", "-odd name's.mp4", "-t", "2.5", "-vf", "scale=-2:720",
                  "-c:v", "libx264", "-c:a", "aac", "-preset", "veryfast", "-pix_fmt", "yuv420p",
                  "/w/clip_0003.mp4"}));
  // The join re-encodes with the same codecs, and passes each frame's timing through with a video
  // time base of 1:90000. The burn-in below ends the same way.
  EXPECT_EQ(join_args("/w/concat.txt", "/w/temp_merged.mp4"), (Args{"-y",
                                                                    "-f",
                                                                    "concat",
                                                                    "-safe",
                                                                    "0",
                                                                    "-i",
                                                                    "/w/concat.txt",
                                                                    "-c:v",
                                                                    "libx264",
                                                                    "-c:a",
                                                                    "aac",
                                                                    "-preset",
                                                                    "veryfast",
                                                                    "-pix_fmt",
                                                                    "yuv420p",
                                                                    "-fps_mode",
                                                                    "passthrough",
                                                                    "-enc_time_base:v",
                                                                    "1:90000",
                                                                    "/w/temp_merged.mp4"}));
  EXPECT_EQ(burn_in_args("/w/temp_merged.mp4", "subtitles='x'", "/out/h.mp4"),
            (Args{"-y", "-i", "/w/temp_merged.mp4", "-vf", "subtitles='x'", "-c:v", "libx264",
                  "-c:a", "aac", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-fps_mode",
                  "passthrough", "-enc_time_base:v", "1:90000", "/out/h.mp4"}));
}

TEST(ExportPlan, PieceNamesAndClipsThatTakePart) {
  // Indices are padded to four digits, and larger ones simply grow wider.
  EXPECT_EQ(piece_file_name(0), "clip_0000.mp4");
  EXPECT_EQ(piece_file_name(42), "clip_0042.mp4");
  EXPECT_EQ(piece_file_name(12345), "clip_12345.mp4");
  // A clip takes part only when its end is after its start. A zero-length or reversed clip is left
  // out.
  EXPECT_TRUE(takes_part({"", 1, 1.000001, ""}));
  EXPECT_FALSE(takes_part({"", 3, 3, ""}));
  EXPECT_FALSE(takes_part({"", 5, 2, ""}));
}

TEST(ExportPlan, JoinListEscapesQuotesAndReplacesInvalidText) {
  // An empty list gives empty text. Each path becomes its own line of the form file '...'.
  EXPECT_EQ(join_list_text({}), "");
  EXPECT_EQ(join_list_text({"/tmp/w/clip_0000.mp4", "/tmp/w/clip_0002.mp4"}),
            "file '/tmp/w/clip_0000.mp4'\nfile '/tmp/w/clip_0002.mp4'\n");
  // A single quote becomes '\'': close the quote, add an escaped quote, reopen. Backslashes stay
  // as they are.
  EXPECT_EQ(join_list_text({"/home/o'neil/tmp/clip_0000.mp4"}),
            "file '/home/o'\\''neil/tmp/clip_0000.mp4'\n");
  EXPECT_EQ(join_list_text({"/t\\x/''/clip.mp4"}), "file '/t\\x/'\\'''\\''/clip.mp4'\n");
#ifndef _WIN32
  // A Linux path is bytes, which need not be UTF-8 (a Windows path is always UTF-16).
  EXPECT_EQ(join_list_text({"/t/caf\xC3\xA9/\xFF/clip.mp4"}),
            "file '/t/caf\xC3\xA9/\xEF\xBF\xBD/clip.mp4'\n");
#endif
}

TEST(ExportPlan, LossyTextReplacesEachBrokenSequenceOnce) {
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAC", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAC"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xE2\x82"
       "x",
       "\xEF\xBF\xBD"
       "x"},                                     // a cut-off sequence is one replacement
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
      {"end\xF0\x9F\x8E", "end\xEF\xBF\xBD"},
  };
  // Each broken sequence is replaced as the cases list it. A cut-off sequence gets one
  // replacement, while the overlong, surrogate and out-of-range forms get one per byte.
  for (const auto& c : cases) EXPECT_EQ(lossy_utf8(c.bytes), c.text) << c.bytes;
}

TEST(ExportPlan, CompletionReports) {
  // Without notes, the report gives the output path and the quality label on two lines.
  EXPECT_EQ(report_without_notes("/out/h.mp4", "720p"),
            "✅ Export completed successfully: /out/h.mp4\n🎞️ Quality: 720p");
  // With notes, the last line depends on the flag: embedded in the video, or saved separately.
  EXPECT_EQ(
      report_with_notes("/out/h.mp4", "Same as Source", "/t/tivra_desk_export/subtitles.srt", true),
      "✅ Export completed successfully!\n🎬 Video: /out/h.mp4\n🎞️ Quality: Same as "
      "Source\n📝 SRT Subtitles: /t/tivra_desk_export/subtitles.srt\n💡 Subtitles are "
      "embedded in the video (bottom center).");
  EXPECT_EQ(
      report_with_notes("/out/h.mp4", "1080p", "/s.srt", false),
      "✅ Export completed successfully!\n🎬 Video: /out/h.mp4\n🎞️ Quality: 1080p\n📝 "
      "SRT "
      "Subtitles: /s.srt\n💡 Subtitles file saved separately.");
}

TEST(Thumbnails, ArgumentsAndImagePattern) {
  // The interval N becomes fps=1/N and is passed on unchanged, whether it is 0 or the largest
  // 32-bit value.
  EXPECT_EQ(
      thumbnail_args("/v/a b.mp4", 10, "/t/x/thumb_%04d.jpg"),
      (Args{"-y", "-i", "/v/a b.mp4", "-vf", "fps=1/10", "-q:v", "5", "/t/x/thumb_%04d.jpg"}));
  EXPECT_EQ(thumbnail_args("v", 0, "p")[4], "fps=1/0");
  EXPECT_EQ(thumbnail_args("v", 4294967295u, "p")[4], "fps=1/4294967295");
  EXPECT_EQ(thumbnail_pattern("/tmp/tivra_desk_thumbnails/u"),
            "/tmp/tivra_desk_thumbnails/u/thumb_%04d.jpg");
  // A % in the folder is doubled, so %04d stays the only pattern ffmpeg expands.
  EXPECT_EQ(thumbnail_pattern("/tmp/100%d/u"), "/tmp/100%%d/u/thumb_%04d.jpg");
}

}  // namespace
}  // namespace tivra::media
