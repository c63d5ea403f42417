// Runs the highlight export once on a request read from a JSON file and prints how long it
// took: "seconds <s>" then the answer. The request has the command's argument keys:
// {"clips": [{"video_path", "start", "end", "note"}...], "outputPath", "includeNotes",
//  "exportQuality"}.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/media/media_commands.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s request.json\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  const auto json = nlohmann::json::parse(in);
  tivra::media::ExportRequest request;
  for (const auto& c : json.at("clips")) {
    request.clips.push_back({c.at("video_path").get<std::string>(), c.at("start").get<double>(),
                             c.at("end").get<double>(), c.at("note").get<std::string>()});
  }
  request.output_path = json.at("outputPath").get<std::string>();
  request.include_notes = json.at("includeNotes").get<bool>();
  request.export_quality = json.at("exportQuality").get<std::string>();

  const auto begin = std::chrono::steady_clock::now();
  const auto result = tivra::media::export_highlight(request);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  std::printf("seconds %.3f\n%s\n%s\n", took.count(), result.ok() ? "ok" : "failed",
              result.ok() ? result.value().c_str() : result.error().c_str());
  return result.ok() ? 0 : 1;
}
