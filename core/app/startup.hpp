#pragma once

namespace tivra::app {

// The setup step that follows the main window: starts the video stream server on its own
// detached thread and announces that setup has run.
void run_setup_step();

}  // namespace tivra::app
