// tivra-shell-probe <script.js> [FILE...]: the desktop application with one more page script,
// read from a file, so the window tests can exercise the real web view (video playback, native
// dialogs, the core's events); the files are offered for adding as the application's own
// command line does. Test tool only.
//
// It has one command of its own: probe_emit {"name": text, "count": n} emits n events
// {"index": i} of that name from a thread of their own, one right after another, and answers
// at once.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app/desktop_app.hpp"
#include "core/app/offered_files.hpp"
#include "core/bridge/arg_reader.hpp"
#include "core/media/job_list.hpp"
#include "core/media/seek_copies.hpp"

namespace {

void add_probe_commands(tivra::bridge::Dispatcher& dispatcher,
                        std::shared_ptr<tivra::EventSink> events) {
  using namespace tivra::bridge;
  dispatcher.add_command("probe_emit", [events](const CallArgs& args) -> tivra::Result<Job> {
    ArgReader r("probe_emit", args);
    std::string name;
    std::uint32_t count = 0;
    if (!r.text("name", name) || !r.unsigned32("count", count)) return r.failure();
    return tivra::Result<Job>::success([events, name, count] {
      std::thread([events, name, count] {
        for (std::uint32_t i = 0; i < count; ++i) events->emit(name, {{"index", i}});
      }).detach();
      return Answer::success(count);
    });
  });
}

}  // namespace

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
  // Test tool on a busy machine: background jobs (fast-seek copies) at normal priority, so the
  // window tests do not wait on them.
  tivra::media::background_jobs()->configure_lane(std::string(tivra::media::kBackgroundLane),
                                                  {false});
  int gtk_argc = 1;
  return tivra::app::run_desktop_app(gtk_argc, argv, files, script, add_probe_commands);
}
