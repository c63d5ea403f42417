// tivra-shell-probe <script.js>: the desktop application with one more page script, read
// from a file, so the window tests can exercise the real web view (video playback, native
// dialogs). Test tool only.

#include <fstream>
#include <iostream>
#include <sstream>

#include "core/app/desktop_app.hpp"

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
  int gtk_argc = 1;
  return tivra::app::run_desktop_app(gtk_argc, argv, script);
}
