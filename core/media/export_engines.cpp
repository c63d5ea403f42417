#include "core/media/cut_join_export.hpp"
#include "core/media/export_engine.hpp"
#include "core/media/fast_cut_export.hpp"
#include "core/media/single_pass_export.hpp"

namespace tivra::media {

namespace {

struct EngineEntry {
  ExportEngine engine;
  std::string_view name;
  Planner plan;
  bool reads_sources;
};

// Every engine: its name as the page sends it, its planner, and whether it plans from what
// the sources hold.
constexpr EngineEntry kEngines[] = {
    {ExportEngine::cut_join, "cut-join", plan_cut_join, false},
    {ExportEngine::single_pass, "single-pass", plan_single_pass, true},
    {ExportEngine::fast, "fast", plan_fast_cut, true},
};

const EngineEntry& entry_of(ExportEngine engine) {
  for (const auto& entry : kEngines) {
    if (entry.engine == engine) return entry;
  }
  return kEngines[0];
}

}  // namespace

const SourceFile* ExportSources::find(std::string_view video_path) const {
  const auto it = files.find(video_path);
  return it == files.end() ? nullptr : &it->second;
}

std::string_view engine_name(ExportEngine engine) {
  return entry_of(engine).name;
}

Planner planner_of(ExportEngine engine) {
  return entry_of(engine).plan;
}

bool engine_reads_sources(ExportEngine engine) {
  return entry_of(engine).reads_sources;
}

std::vector<ExportEngine> engines_to_try(ExportEngine asked) {
  if (asked == ExportEngine::cut_join) return {asked};
  // What the fast engine cannot make is made in one encoding run.
  if (asked == ExportEngine::fast)
    return {asked, ExportEngine::single_pass, ExportEngine::cut_join};
  return {asked, ExportEngine::cut_join};
}

}  // namespace tivra::media
