/*
 * Turns the process arguments into a CommandLine, makes file arguments absolute, and supplies the
 * help and version texts. Reading goes left to right. File arguments are collected until an
 * unknown option ends the whole reading with an error. Help and version are only settled once
 * every argument has been seen.
 */
#include "core/app/command_line.hpp"

#include <filesystem>

#include "core/app/identity.hpp"
#include "core/support/path_text.hpp"

namespace tivra::app {

CommandLine read_command_line(const std::vector<std::string>& args) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool options_ended = false;
  for (const auto& arg : args) {
    // An empty argument is neither a file nor an option, so it is skipped.
    if (arg.empty()) continue;
    // A lone "-" and anything after "--" are files. For example, {"--", "-x"} gives files ["-x"].
    if (options_ended || arg == "-" || arg[0] != '-') {
      line.files.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version" || arg == "-V") {
      version = true;
    } else {
      line.action = CommandLine::Action::error;
      line.error = "tivra: unknown option '" + arg +
                   "'\n"
                   "Try 'tivra --help' for more information.\n";
      line.files.clear();
      return line;
    }
  }
  // Help is checked before version, so {"-V", "-h"} gives help.
  if (help) {
    line.action = CommandLine::Action::help;
  } else if (version) {
    line.action = CommandLine::Action::version;
  }
  // Help and version print and exit, so the files are dropped for them.
  if (line.action != CommandLine::Action::run) line.files.clear();
  return line;
}

std::vector<std::string> absolute_paths(const std::vector<std::string>& args,
                                        const std::string& working_folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> paths;
  for (const auto& arg : args) {
    if (arg.empty()) continue;
    // Relative paths join the working folder, and lexically_normal folds "." and "..". For
    // example, "../a/./b.mp4" against "/x/y" gives "/x/a/b.mp4".
    const fs::path path = utf8_path(arg);
    paths.push_back(path_utf8(
        (path.is_absolute() ? path : utf8_path(working_folder) / path).lexically_normal()));
  }
  return paths;
}

std::string help_text() {
  return "Usage: tivra [OPTION]... [FILE]...\n"
         "Analyse recorded sports competitions: tag clips on a timeline, arrange them into\n"
         "playlists and export highlight videos.\n"
         "\n"
         "Opens the Tivra window; closing it ends the program. Video files named on the\n"
         "command line are offered for adding to the video library. When Tivra is already\n"
         "running, its window comes to the front and takes the files.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n";
}

std::string version_text() {
  return std::string(kProductName) + " " + std::string(kVersion) + "\n";
}

}  // namespace tivra::app
