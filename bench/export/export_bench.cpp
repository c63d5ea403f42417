// Runs the highlight export once on a request read from a JSON file and prints how long it
// took: "seconds <s>" then the answer. The request has the command's argument keys:
// {"clips": [{"video_path", "start", "end", "note"}...], "outputPath", "includeNotes",
//  "exportQuality", "engine"}; a clip may have "drawings": [{"at", "hold", "png"}...], "png"
// naming a PNG file that holds the drawing's picture. With a second argument, every progress report
// is written to that file as a line "<seconds since the start> <fraction> <seconds left or -1>
// <stage>".
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "core/media/media_commands.hpp"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s request.json [progress.txt]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  const auto json = nlohmann::json::parse(in);
  tivra::media::ExportRequest request;
  for (const auto& c : json.at("clips")) {
    request.clips.push_back({c.at("video_path").get<std::string>(), c.at("start").get<double>(),
                             c.at("end").get<double>(), c.at("note").get<std::string>()});
    for (const auto& d : c.value("drawings", nlohmann::json::array())) {
      tivra::media::ClipDrawing drawing;
      drawing.at = d.at("at").get<double>();
      drawing.hold = d.at("hold").get<double>();
      std::ifstream png(d.at("png").get<std::string>(), std::ios::binary);
      drawing.png.assign(std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>());
      request.clips.back().drawings.push_back(std::move(drawing));
    }
  }
  request.output_path = json.at("outputPath").get<std::string>();
  request.include_notes = json.at("includeNotes").get<bool>();
  request.export_quality = json.at("exportQuality").get<std::string>();
  const std::string engine = json.value("engine", "cut-join");
  if (engine == "single-pass") request.engine = tivra::media::ExportEngine::single_pass;
  if (engine == "fast") request.engine = tivra::media::ExportEngine::fast;

  const auto begin = std::chrono::steady_clock::now();
  auto since_begin = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };
  std::FILE* progress = argc == 3 ? std::fopen(argv[2], "w") : nullptr;
  tivra::media::ExportHooks hooks;
  if (progress) {
    hooks.progress = [&](const tivra::media::ProgressReport& r) {
      std::fprintf(progress, "%.3f %.5f %.3f %s\n", since_begin(), r.fraction,
                   r.seconds_left.value_or(-1), r.stage.c_str());
    };
  }
  const auto result = tivra::media::export_highlight(request, hooks);
  const double took = since_begin();
  if (progress) std::fclose(progress);
  std::printf("seconds %.3f\n%s\n%s\n", took, result.ok() ? "ok" : "failed",
              result.ok() ? result.value().c_str() : result.error().c_str());
  return result.ok() ? 0 : 1;
}
