// tivra-shell-probe <script.js> [FILE...]: the desktop application with one more page script,
// read from a file, so the window tests can exercise the real web view (video playback, native
// dialogs); the files are offered for adding as the application's own command line does. Test
// tool only.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/desktop_app.hpp"
#include "core/app/offered_files.hpp"

int main(int argc, char** argv) {
  std::string script;
  if (argc > 1) {
    std::ifstream in(argv[1]);
    if (!in) {
      std::cerr << "tivra-shell-probe: cannot read " << argv[1] << "\n";
      return 2;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    script = ss.str();
  }
  const std::vector<std::string> args(argv + (argc > 2 ? 2 : argc), argv + argc);
  const auto files = tivra::app::absolute_paths(args, std::filesystem::current_path().string());
  int gtk_argc = 1;
  return tivra::app::run_desktop_app(gtk_argc, argv, files, script);
}
