// A program started the way the Windows edition starts FFmpeg (one quoted command line,
// UTF-16 at the call) receives its arguments unchanged, and the stand-in FFmpeg answers the
// core's commands with plausible files, also in folders with non-ASCII names.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/support/arg_quoting.hpp"
#include "core/support/utf16.hpp"

namespace tivra {
namespace {
namespace fs = std::filesystem;

// On Windows wchar_t is 16 bits wide, so each UTF-16 unit copies into the wide string unchanged.
std::wstring wide(const std::string& utf8) {
  const std::u16string w = utf8_to_utf16(utf8);
  return std::wstring(w.begin(), w.end());
}

// Runs `program` with `args` and an extra environment variable, without a console window;
// answers its exit code, or -1 when it could not be started.
long run(const std::string& program, const std::vector<std::string>& args,
         const std::string& variable, const std::string& value) {
  // The child gets this process's environment because no environment block is passed, so the
  // variable is set here first.
  SetEnvironmentVariableW(wide(variable).c_str(), wide(value).c_str());
  // The child parses this one line back into its arguments; the first test checks that this round
  // trip loses nothing.
  std::wstring line = wide(windows_command_line(program, args));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started = CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, FALSE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
  // Cleared right after the start, whether or not it succeeded, so later runs in this process do
  // not see it.
  SetEnvironmentVariableW(wide(variable).c_str(), nullptr);
  if (!started) return -1;
  // There is no timeout, so a child that never ends blocks the test.
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<long>(code);
}

// The path of a UTF-8 text.
fs::path utf8_path(const std::string& utf8) {
  // Building from std::u8string makes the bytes count as UTF-8 instead of the narrow code page.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string read_file(const fs::path& path) {
  // Binary mode keeps bytes such as the JPEG header and "\n" line ends untranslated.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class StandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent runs apart, and the non-ASCII characters put every path
    // through the UTF-8 and UTF-16 conversions.
    folder_ = fs::temp_directory_path() /
              utf8_path("tivra stand-in Maç ğ 😀 " + std::to_string(GetCurrentProcessId()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(folder_, ec);
  }
  std::string path(const std::string& name) const {
    const std::u8string text = (folder_ / name).u8string();
    return std::string(text.begin(), text.end());
  }
  fs::path folder_;
};

TEST_F(StandIn, ReceivesEveryArgumentUnchanged) {
  // Empty text, quotes, trailing and doubled backslashes, tabs, shell symbols and non-ASCII text
  // each test a separate quoting rule.
  const std::vector<std::string> args = {"plain",
                                         "a b",
                                         "",
                                         "say \"hi\"",
                                         "C:\\My Videos\\",
                                         "a\\\\b c",
                                         "tab\there",
                                         "%TEMP% & echo x",
                                         "Maç günü ğüşiöç",
                                         "😀",
                                         "subtitles='C\\:/a b/x.srt'"};
  const std::string out = path("args.txt");
  ASSERT_EQ(run(TIVRA_STAND_IN_FFMPEG, args, "TIVRA_STAND_IN_ARGS", out), 0);
  std::string expected;
  for (const auto& a : args) expected += "[" + a + "]\n";
  EXPECT_EQ(read_file(utf8_path(out)), expected);
}

TEST_F(StandIn, AnswersThumbnailAndProbeCommands) {
  const std::string video = path("Maç 1.mp4");
  std::ofstream(utf8_path(video)) << "video";
  fs::create_directories(utf8_path(path("thumbs")));
  EXPECT_EQ(
      run(TIVRA_STAND_IN_FFMPEG,
          {"-y", "-i", video, "-vf", "fps=1/5", "-q:v", "5", path("thumbs") + "\\thumb_%04d.jpg"},
          "TIVRA_STAND_IN_LOG", path("runs.txt")),
      0);
  EXPECT_TRUE(fs::exists(utf8_path(path("thumbs")) / "thumb_0001.jpg"));
  EXPECT_TRUE(fs::exists(utf8_path(path("thumbs")) / "thumb_0002.jpg"));
  EXPECT_EQ(read_file(utf8_path(path("thumbs")) / "thumb_0001.jpg").substr(0, 2), "\xFF\xD8");

  const std::string facts = path("facts.json");
  // The JSON goes into the "-o" file rather than standard output.
  EXPECT_EQ(run(TIVRA_STAND_IN_FFPROBE,
                {"-v", "error", "-show_streams", "-show_format", "-of", "json", "-o", facts, video},
                "TIVRA_STAND_IN_LOG", path("runs.txt")),
            0);
  EXPECT_NE(read_file(utf8_path(facts)).find("\"codec_type\": \"video\""), std::string::npos);
  EXPECT_EQ(run(TIVRA_STAND_IN_FFMPEG, {"-y", "-i", path("gone.mp4"), path("out.mp4")},
                "TIVRA_STAND_IN_LOG", path("runs.txt")),
            1);
}

}  // namespace
}  // namespace tivra
