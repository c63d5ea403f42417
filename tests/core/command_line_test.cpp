/*
 * Checks the command-line reader and its helpers against tables of inputs. read_command_line turns
 * an argument list into an action, a file list and an error text. version_text and help_text give
 * the fixed texts, and absolute_paths resolves file arguments against a starting folder. Each
 * table row is run through the function and compared field by field, with its arguments printed so
 * a failing row can be found.
 */
#include "core/app/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tivra::app {
namespace {

using Action = CommandLine::Action;

// The rows show the rules. Help beats version in either order, and version drops the files. Only
// the first "--" is dropped, and every argument after it is a file. A lone "-" is a file, and
// empty arguments are skipped. Any unknown option, combined short option or option with a value
// gives error, even after a valid option.
TEST(CommandLine, ReadsOptionsAndFiles) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::vector<std::string> files;
  } cases[] = {
      {{}, Action::run, {}},
      {{"--version"}, Action::version, {}},
      {{"-V"}, Action::version, {}},
      {{"--help"}, Action::help, {}},
      {{"-h"}, Action::help, {}},
      {{"--version", "--help"}, Action::help, {}},  // help wins, in either order
      {{"-h", "-V"}, Action::help, {}},
      {{"--version", "a.mp4"}, Action::version, {}},
      {{"a.mp4", "/m/b c.mkv"}, Action::run, {"a.mp4", "/m/b c.mkv"}},
      {{"--", "-odd.mp4", "--help"}, Action::run, {"-odd.mp4", "--help"}},
      {{"a.mp4", "--", "--"}, Action::run, {"a.mp4", "--"}},
      {{"-"}, Action::run, {"-"}},
      {{"", "a.mp4", ""}, Action::run, {"a.mp4"}},
      {{"--frobnicate"}, Action::error, {}},
      {{"a.mp4", "-x"}, Action::error, {}},
      {{"--help=1"}, Action::error, {}},
      {{"-hV"}, Action::error, {}},
      {{"--version", "--bad"}, Action::error, {}},
  };
  for (const auto& c : cases) {
    std::string shown;
    // Brackets make empty and spaced arguments visible in a failure message, e.g. [][a.mp4][].
    for (const auto& a : c.args) shown += "[" + a + "]";
    const CommandLine line = read_command_line(c.args);
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.files, c.files) << shown;
    // An error text is present exactly when the action is error.
    EXPECT_EQ(line.error.empty(), c.action != Action::error) << shown;
  }
}

// The text names the unknown option even though --help follows it, and ends with a line pointing
// to help.
TEST(CommandLine, NamesTheUnknownOptionAndPointsToHelp) {
  EXPECT_EQ(read_command_line({"a.mp4", "--frobnicate", "--help"}).error,
            "tivra: unknown option '--frobnicate'\n"
            "Try 'tivra --help' for more information.\n");
}

TEST(CommandLine, VersionIsTheProjectVersion) {
  EXPECT_EQ(version_text(), std::string("Tivra ") + TIVRA_VERSION + "\n");
  EXPECT_NE(help_text().find("--version"), std::string::npos);
}

// Relative paths are joined to the folder and normalised: "." and ".." are resolved and doubled
// separators collapse. Empty arguments are dropped, and names with a leading dash or bytes above
// ASCII pass through unchanged.
TEST(CommandLine, FileArgumentsBecomeAbsoluteAgainstTheStartingFolder) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> paths;
  } cases[] = {
      {{"match.mp4"}, {"/home/ana/videos/match.mp4"}},
      {{"./a/../b.mkv"}, {"/home/ana/videos/b.mkv"}},
      {{"../other/c.mov"}, {"/home/ana/other/c.mov"}},
      {{"/srv/m//d.avi"}, {"/srv/m/d.avi"}},
      {{"", "-dash.mp4", "ma\xC3\xA7 1.m4v"},
       {"/home/ana/videos/-dash.mp4", "/home/ana/videos/ma\xC3\xA7 1.m4v"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths = absolute_paths(c.args, "/home/ana/videos");
#ifdef _WIN32
    // Windows writes its own separator.
    for (auto& p : paths) std::replace(p.begin(), p.end(), '\\', '/');
#endif
    // Every row has at least one argument, so front() is always there to identify it.
    EXPECT_EQ(paths, c.paths) << c.args.front();
  }
}

}  // namespace
}  // namespace tivra::app
