// Process entry of the desktop application: `tivra [--help | --version] [FILE...]`. The help
// and the version are printed without opening a window; otherwise the window opens with the
// files offered for adding, or a running Tivra takes them.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/app/command_line.hpp"
#include "core/app/desktop_app.hpp"

int main(int argc, char** argv) {
  using tivra::app::CommandLine;
  const CommandLine line =
      tivra::app::read_command_line(std::vector<std::string>(argv + (argc > 0), argv + argc));
  switch (line.action) {
    case CommandLine::Action::help:
      std::fputs(tivra::app::help_text().c_str(), stdout);
      return 0;
    case CommandLine::Action::version:
      std::fputs(tivra::app::version_text().c_str(), stdout);
      return 0;
    case CommandLine::Action::error:
      std::fputs(line.error.c_str(), stderr);
      return 2;
    case CommandLine::Action::run:
      break;
  }
  // Relative names are taken from the folder Tivra was started in, also when a running Tivra
  // takes them.
  std::error_code ec;
  const auto folder = std::filesystem::current_path(ec);
  const auto files = tivra::app::absolute_paths(line.files, ec ? "/" : folder.string());
  int gtk_argc = argc > 0 ? 1 : 0;
  return tivra::app::run_desktop_app(gtk_argc, argv, files);
}
