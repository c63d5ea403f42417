// tivra-shell-probe <script.js> [FILE...]: the desktop application with one more page script,
// read from a file, so the window tests can exercise the real web view (video playback, native
// dialogs, the core's events); the files are offered for adding as the application's own
// command line does. Test tool only, never installed: what it adds to the application lives
// here, not in tivra.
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
#include <variant>
#include <vector>

#include "core/app/command_line.hpp"
#include "core/app/desktop_app.hpp"
#include "core/bridge/arg_reader.hpp"
#include "core/media/job_list.hpp"
#include "core/media/seek_copies.hpp"

namespace {

using namespace tivra::bridge;

tivra::Result<Job> probe_emit(const std::shared_ptr<tivra::EventSink>& events,
                              const CallArgs& args) {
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
  auto prepared = tivra::app::prepare_desktop_app(1, argv, files);
  if (const int* exit_code = std::get_if<int>(&prepared)) return *exit_code;
  auto& start = std::get<tivra::app::DesktopStart>(prepared);
  start.options.user_script += "\n" + script;
  start.core.dispatcher->add_command(
      "probe_emit", Lane::command,
      [events = start.core.events](const CallArgs& args) { return probe_emit(events, args); });
  return tivra::app::run_desktop_app(std::move(start));
}
