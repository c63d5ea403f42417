// How long the page waits for a stream URL while an export runs: get_video_stream_url through
// the dispatcher, as the page calls it, first with nothing else running (the reference), then
// over and over while export_highlight runs on the same dispatcher. Prints both medians, their
// ratio and how many calls were made during the export.
//
//   tivra-export-stream-bench request.json video-path
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "core/app/app_core.hpp"

namespace {

using namespace tivra;
using Clock = std::chrono::steady_clock;

struct NoDialogs : bridge::DialogProvider {
  void open(const bridge::FileDialogOptions&,
            std::function<void(std::optional<std::vector<std::string>>)> done) override {
    done(std::nullopt);
  }
  void save(const bridge::FileDialogOptions&,
            std::function<void(std::optional<std::string>)> done) override {
    done(std::nullopt);
  }
  void message(const bridge::MessageRequest&, std::function<void(std::string)> done) override {
    done("Ok");
  }
};

// Milliseconds from the call to its answer.
double timed_call(bridge::Dispatcher& dispatcher, const std::string& name, const Json& args) {
  std::promise<void> answered;
  const auto begin = Clock::now();
  dispatcher.call(name, bridge::CallArgs{args}, [&](bridge::Answer) { answered.set_value(); });
  answered.get_future().wait();
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s request.json video-path\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  const Json request = Json::parse(in);
  const Json url_args = {{"path", argv[2]}};
  auto core = app::build_app_core(std::make_shared<NoDialogs>());
  bridge::Dispatcher& dispatcher = *core.dispatcher;

  std::vector<double> idle;
  for (int i = 0; i < 50; ++i) {
    idle.push_back(timed_call(dispatcher, "get_video_stream_url", url_args));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  std::promise<bool> exported;
  auto export_done = exported.get_future();
  const auto export_begin = Clock::now();
  dispatcher.call("export_highlight", bridge::CallArgs{request},
                  [&](bridge::Answer answer) { exported.set_value(answer.ok()); });
  // Past FFmpeg's start, so the calls meet the export at work.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<double> busy;
  while (export_done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
    busy.push_back(timed_call(dispatcher, "get_video_stream_url", url_args));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool ok = export_done.get();
  const double export_seconds = std::chrono::duration<double>(Clock::now() - export_begin).count();
  std::printf(
      "stream URL: median %.2f ms with no export, %.2f ms during the export (%zu calls, worst "
      "%.2f ms; export %s in %.1f s)\n",
      median(idle), median(busy), busy.size(),
      busy.empty() ? 0.0 : *std::max_element(busy.begin(), busy.end()), ok ? "made" : "failed",
      export_seconds);
  std::printf("stream URL during an export: median %.2f ms (goal <= 50 ms)\n", median(busy));
  return ok && !busy.empty() ? 0 : 1;
}
