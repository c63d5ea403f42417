#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/app/app_core.hpp"
#include "core/shell/shell.hpp"

namespace tivra::app {

// The desktop application ready to open its window: its shell, the core it runs on and the
// shell's options (the page script, the start page, the set-up step, what to do with files
// handed over by a later start).
struct DesktopStart {
  std::unique_ptr<shell::DesktopShell> shell;
  AppCore core;
  shell::ShellOptions options;
};

// Prepares the desktop application for `files` (absolute paths), offered for adding on the
// video library page the window then opens on. Answers an exit code instead when there is
// nothing more to do: 0 when the application already runs in another process, which has
// been handed `files` and comes to the front; 1 when the shell cannot start, after writing
// why to standard error.
std::variant<int, DesktopStart> prepare_desktop_app(int argc, char** argv,
                                                    const std::vector<std::string>& files);

// Opens the main window and runs until it is closed; then the process ends (see ending.hpp).
// Answers only when the shell fails, with exit code 1, after writing why to standard error.
int run_desktop_app(DesktopStart start);

// Both: what `tivra [FILE...]` does.
int run_desktop_app(int argc, char** argv, const std::vector<std::string>& files);

}  // namespace tivra::app
