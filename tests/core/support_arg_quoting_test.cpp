/*
 * Checks quote_windows_argument and windows_command_line against one table of raw arguments and
 * the exact text each must become. On Windows it also joins the whole table into a single line and
 * splits it again with CommandLineToArgvW, to confirm that the system splitter gives back every
 * original argument. A row added to kQuoting is therefore tested both ways.
 */
#include <gtest/gtest.h>

#include "core/support/arg_quoting.hpp"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "core/support/utf16.hpp"
#endif

namespace tivra {
namespace {

// One table row: the argument as the program should receive it, and the exact text expected on the
// command line.
struct Quoting {
  const char* arg;
  const char* quoted;
};

// Backslashes are literal except before a double quote, where they escape in pairs.
const Quoting kQuoting[] = {
    {"plain", "plain"},
    {"C:\\Videos\\match.mp4", "C:\\Videos\\match.mp4"},
    {"\\\\server\\share\\a.mp4", "\\\\server\\share\\a.mp4"},
    {"", "\"\""},
    {"a b", "\"a b\""},
    {"tab\there", "\"tab\there\""},
    {"line\nbreak", "\"line\nbreak\""},
    {"say \"hi\"", "\"say \\\"hi\\\"\""},
    {"\"", "\"\\\"\""},
    {"a\\\"b", "\"a\\\\\\\"b\""},
    {"C:\\My Videos\\", "\"C:\\My Videos\\\\\""},
    {"C:\\My Videos\\\\", "\"C:\\My Videos\\\\\\\\\""},
    {"a\\\\b c", "\"a\\\\b c\""},
    {"\\", "\\"},
    {"Maç günü ğüşiöç.mp4", "\"Maç günü ğüşiöç.mp4\""},
    {"scale=-2:720", "scale=-2:720"},
    {"subtitles='C\\:/a b/x.srt':force_style='FontName=Arial'",
     "\"subtitles='C\\:/a b/x.srt':force_style='FontName=Arial'\""},
    {"%TEMP% & del x", "\"%TEMP% & del x\""},
};

// In the table, a lone backslash stays untouched, but the trailing backslash of a quoted argument
// is doubled, as in the My Videos row, so that it cannot escape the closing quote.
TEST(WindowsArgQuoting, QuotesOnlyWhatTheSplitterWouldChange) {
  for (const auto& c : kQuoting) EXPECT_EQ(quote_windows_argument(c.arg), c.quoted) << c.arg;
}

TEST(WindowsArgQuoting, CommandLineQuotesTheProgramAndSeparatesArguments) {
  EXPECT_EQ(windows_command_line("C:\\Program Files\\Tivra\\ffmpeg.exe", {"-y", "a b", ""}),
            "\"C:\\Program Files\\Tivra\\ffmpeg.exe\" -y \"a b\" \"\"");
  // The program path is quoted even without spaces, and unlike an argument its trailing backslash
  // is not doubled, so the closing quote follows a single backslash.
  EXPECT_EQ(windows_command_line("C:\\ffmpeg\\", {}), "\"C:\\ffmpeg\\\"");
}

#ifdef _WIN32
// Windows' own splitter gives every argument back unchanged.
TEST(WindowsArgQuoting, WindowsSplitsTheLineBackIntoTheSameArguments) {
  std::vector<std::string> args;
  for (const auto& c : kQuoting) args.push_back(c.arg);
  // CommandLineToArgvW takes wide text, so the UTF-8 line is converted to UTF-16 first.
  const std::u16string line = utf8_to_utf16(windows_command_line("C:\\x\\ffmpeg.exe", args));
  int count = 0;
  // wchar_t is 16 bits on Windows, so the char16_t buffer can be passed as it is.
  wchar_t** argv = CommandLineToArgvW(reinterpret_cast<const wchar_t*>(line.c_str()), &count);
  ASSERT_NE(argv, nullptr);
  // There is one more entry than the table has rows, because argv[0] is the program.
  ASSERT_EQ(static_cast<std::size_t>(count), args.size() + 1);
  EXPECT_EQ(utf16_to_utf8(reinterpret_cast<const char16_t*>(argv[0])), "C:\\x\\ffmpeg.exe");
  for (std::size_t i = 0; i < args.size(); ++i) {
    EXPECT_EQ(utf16_to_utf8(reinterpret_cast<const char16_t*>(argv[i + 1])), args[i]);
  }
  // CommandLineToArgvW returns one allocated block, which LocalFree releases.
  LocalFree(argv);
}
#endif

}  // namespace
}  // namespace tivra
