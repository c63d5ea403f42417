#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/media/subtitles.hpp"

namespace tivra::media {
namespace {

TEST(SrtTimestamp, PartsAreCutNotRounded) {
  struct Case {
    double t;
    const char* text;
  } cases[] = {
      {0, "00:00:00,000"},          {2.3, "00:00:02,299"},  {5.5, "00:00:05,500"},
      {59.9999, "00:00:59,999"},    {60, "00:01:00,000"},   {3661.5, "01:01:01,500"},
      {360000.25, "100:00:00,250"}, {-1.5, "00:00:00,000"}, {1e20, "4294967295:46:40,000"},
  };
  for (const auto& c : cases) EXPECT_EQ(srt_timestamp(c.t), c.text) << c.t;
}

TEST(SrtText, CuesFollowTheExportTimeline) {
  struct Case {
    const char* name;
    std::vector<ExportClip> clips;
    const char* text;
  } cases[] = {
      {"notes trimmed, CRLF dropped, blank notes still move time",
       {{"/v", 10, 15.5, "Goal"},
        {"/v", 0, 2, ""},
        {"/v", 1, 4.25, "  Counter attack\r\nfast break  "}},
       "1\n00:00:00,000 --> 00:00:05,500\nGoal\n\n"
       "2\n00:00:07,500 --> 00:00:10,750\nCounter attack\nfast break\n\n"},
      {"a blank note uses up no number",
       {{"/v", 0, 1, "   "}, {"/v", 0, 1, "\t\n"}, {"/v", 0, 2, "Save"}},
       "1\n00:00:02,000 --> 00:00:04,000\nSave\n\n"},
      {"clips that take no part neither show nor move time",
       {{"/v", 0, 3, "A"}, {"/v", 5, 5, "empty"}, {"/v", 9, 2, "backwards"}, {"/v", 0, 1, "B"}},
       "1\n00:00:00,000 --> 00:00:03,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n\n"},
      {"blank lines inside a note become single line breaks, its lines trimmed",
       {{"/v", 0, 1, "first \n \n\tthird\n\n\r\n\nfourth\rfifth\r\rsixth"}},
       "1\n00:00:00,000 --> 00:00:01,000\nfirst\nthird\nfourth\nfifth\nsixth\n\n"},
      {"a line that reads as a timing line no longer does; other arrows stay as typed",
       {{"/v", 0, 1, "2\r00:00:00,000 --> 00:00:09,000\nfake"},
        {"/v", 0, 1, "press --> turnover\n12:30-->13:00 -->"}},
       "1\n00:00:00,000 --> 00:00:01,000\n2\n00:00:00,000 \xE2\x86\x92 00:00:09,000\nfake\n\n"
       "2\n00:00:01,000 --> 00:00:02,000\npress --> turnover\n12:30\xE2\x86\x92"
       "13:00 "
       "\xE2\x86\x92\n\n"},
      {"Unicode white space is trimmed, inner text kept as it is",
       {{"/v", 0, 1, "\xC2\xA0\xE3\x80\x80Gol! \xE2\x9A\xBD\xE2\x80\x83"}},
       "1\n00:00:00,000 --> 00:00:01,000\nGol! \xE2\x9A\xBD\n\n"},
      {"no note gives an empty file", {{"/v", 0, 1, ""}, {"/v", 0, 1, " "}}, ""},
      {"the running time is a double sum, then cut (1.1 + 1.2 is 2.29999...)",
       {{"/v", 0, 1.1, ""}, {"/v", 0, 1.2, "x"}},
       "1\n00:00:01,100 --> 00:00:02,299\nx\n\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(srt_text(c.clips), c.text) << c.name;
}

TEST(SrtText, OnlyTimesBeforeAnArrowReadAsATimingLine) {
  struct Case {
    const char* line;
    bool timing;
  } cases[] = {
      {"00:00:00,000 --> 00:00:09,000", true},
      {"0:0:1.5-->0:0:2", true},
      {" +1:-2:3,4 --> x", true},
      {"01:02.500 --> 01:03.000", true},
      {"12:30 --> 13:00", true},
      {"--> 00:00:01,000", false},
      {"1 --> 2", false},
      {"Half time: 1:0 --> 2:0", false},
      {"00:00:00,000 - 00:00:09,000", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(reads_as_timing_line(c.line), c.timing) << c.line;
}

TEST(BurnInFilter, PathIsSafeInsideTheQuotedFilterValue) {
  struct Case {
    const char* path;
    const char* safe;
  } cases[] = {
      {"/tmp/tivra_desk_export/subtitles.srt", "/tmp/tivra_desk_export/subtitles.srt"},
      {"C:/Users/x/subtitles.srt", "C\\:/Users/x/subtitles.srt"},
      {"/home/o'neil/s.srt", "/home/o\\'\\''neil/s.srt"},
      {"/a\\b/s.srt", "/a\\\\b/s.srt"},
      {"/t/[x],y;z=1 %/s.srt", "/t/[x],y;z=1 %/s.srt"},
      {"/t/\xFF/s.srt", "/t/\xEF\xBF\xBD/s.srt"},
  };
  for (const auto& c : cases) EXPECT_EQ(filter_safe_path(c.path), c.safe) << c.path;

  EXPECT_EQ(burn_in_filter("/w/subtitles.srt"),
            "subtitles='/w/subtitles.srt':force_style='FontName=Arial,FontSize=28,"
            "PrimaryColour=&H00FFFFFF,OutlineColour=&H00000000,BorderStyle=1,Outline=2,Shadow=2,"
            "Alignment=2,MarginV=20'");
}

}  // namespace
}  // namespace tivra::media
