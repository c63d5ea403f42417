#pragma once
// A stand-in FFmpeg: a shell script that logs the arguments of every run, so tests can tell
// which runs an export made, and does what the test asks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/core/media_test_support.hpp"

namespace tivra::media::testing {

class StandIn : public ::testing::Test {
 protected:
  StandIn() { fs::create_directories(temp()); }

  // An "ffmpeg" that logs its arguments, runs `body` and exits 0; "$last" is its last argument.
  void stand_in(const std::string& body) {
    fs::remove(runs_file());
    write_script(ffmpeg(), "for last; do :; done\necho \"$*\" >> '" + runs_file().string() + "'\n" +
                               body + "\nexit 0");
  }
  std::vector<std::string> runs() const {
    std::vector<std::string> lines;
    std::string text = read_file(runs_file());
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
      lines.push_back(text.substr(at, end - at));
    }
    return lines;
  }

  // The delivered output holds the path of the file a run made (the stand-in writes it in):
  // `name`, made in a hidden folder beside the output that is gone since.
  void expect_made_beside(const fs::path& output, const std::string& name) const {
    std::string text = read_file(output);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const fs::path made(text);
    EXPECT_EQ(made.filename(), name) << text;
    EXPECT_EQ(made.parent_path().parent_path(), output.parent_path()) << text;
    EXPECT_EQ(made.parent_path().filename().string().rfind(".tivra-export-", 0), 0u) << text;
    EXPECT_FALSE(fs::exists(made.parent_path())) << "left behind: " << text;
  }

  // The hidden entries of a folder, sorted.
  static std::vector<std::string> hidden_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.path().filename().string().front() == '.') names.push_back(e.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path temp() const { return root_.path() / "tmp"; }
  fs::path ffmpeg() const { return root_.path() / "bin" / "ffmpeg"; }
  fs::path runs_file() const { return root_.path() / "runs.txt"; }
  fs::path output() const { return root_.path() / "out.mp4"; }

  TempFolder root_;
};

}  // namespace tivra::media::testing
