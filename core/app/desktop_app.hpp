#pragma once
#include <string>
#include <vector>

namespace tivra::app {

// Starts the desktop application: creates the shell, registers the bridges and the command
// table, opens the main window and runs until it is closed; then the process ends (see
// ending.hpp), so this answers only when start-up fails, with the exit code, after writing the
// failure to standard error, or when the application already runs in another process: then
// `files` (absolute paths) are handed to it and this answers 0. Otherwise the window opens on
// the video library with `files` offered for adding. `extra_user_script` is added to every
// page after the page script (empty for the product; test probes use it).
int run_desktop_app(int argc, char** argv, const std::vector<std::string>& files = {},
                    const std::string& extra_user_script = {});

}  // namespace tivra::app
