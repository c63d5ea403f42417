#pragma once
#include <string>
#include <vector>

// What the process was asked to do by its command line: `tivra [--help | --version] [FILE...]`.
namespace tivra::app {

struct CommandLine {
  enum class Action { run, help, version, error };
  Action action = Action::run;
  // Files to offer for adding, as given (resolved against the working folder later).
  std::vector<std::string> files;
  // For Action::error: the text to print on standard error.
  std::string error;
};

// Reads the arguments after the program name. "--" ends the options: later arguments are
// files even when they start with "-". Help wins over version; an unknown option is an error.
CommandLine read_command_line(const std::vector<std::string>& args);

// Makes command-line file arguments absolute against `working_folder` (the folder of the
// process that was started with them, which a later start hands over to the running one).
// Empty arguments are dropped; the paths are not checked against the disk.
std::vector<std::string> absolute_paths(const std::vector<std::string>& args,
                                        const std::string& working_folder);

std::string help_text();
std::string version_text();

}  // namespace tivra::app
