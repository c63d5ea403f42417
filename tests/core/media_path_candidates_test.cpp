#include <gtest/gtest.h>

#include "core/media/path_candidates.hpp"

namespace tivra::media {
namespace {

using List = std::vector<std::string>;

TEST(WindowsPathCandidates, EachFolderWithTheExtensionsThatRunDirectly) {
  struct Case {
    const char* path;
    const char* name;
    const char* pathext;
    List expected;
  } cases[] = {
      {"C:\\ffmpeg\\bin;D:\\Tools\\",
       "ffmpeg",
       ".COM;.EXE;.BAT;.CMD;.VBS;.JS;.WSF;.MSC",
       {"C:\\ffmpeg\\bin\\ffmpeg.com", "C:\\ffmpeg\\bin\\ffmpeg.exe", "D:\\Tools\\ffmpeg.com",
        "D:\\Tools\\ffmpeg.exe"}},
      // Unset: the system's default programs; any case, no repeats; batch files never.
      {"C:\\a", "ffmpeg", "", {"C:\\a\\ffmpeg.com", "C:\\a\\ffmpeg.exe"}},
      {"C:\\a", "ffmpeg", ".exe;.EXE;.Com", {"C:\\a\\ffmpeg.exe", "C:\\a\\ffmpeg.com"}},
      {"C:\\a", "ffmpeg", ".BAT;.CMD", {}},
      // Quoted folders lose their quotes; empty entries are skipped, not the working folder.
      {"\"C:\\Program Files\\FFmpeg\\bin\";;C:\\b;",
       "ffmpeg",
       ".EXE",
       {"C:\\Program Files\\FFmpeg\\bin\\ffmpeg.exe", "C:\\b\\ffmpeg.exe"}},
      {"", "ffmpeg", ".EXE", {}},
      // A name that already runs directly is tried as it is.
      {"C:\\a;C:\\b", "ffmpeg.EXE", ".COM;.EXE", {"C:\\a\\ffmpeg.EXE", "C:\\b\\ffmpeg.EXE"}},
      {"C:\\a", "ffmpeg.exe", ".BAT", {"C:\\a\\ffmpeg.exe"}},
      {"C:\\a", "ff.mpeg", ".EXE", {"C:\\a\\ff.mpeg.exe"}},
      {"C:/mixed/", "ffprobe", ".EXE", {"C:/mixed/ffprobe.exe"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(windows_path_candidates(c.path, c.name, c.pathext), c.expected)
        << c.path << " | " << c.name << " | " << c.pathext;
  }
}

}  // namespace
}  // namespace tivra::media
