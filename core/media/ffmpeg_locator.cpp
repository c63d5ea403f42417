/*
 * Finds a working FFmpeg by building an ordered list of candidate paths and returning the first
 * one that exists and exits with 0 for "-version". The candidates are checked beside the running
 * executable, then in the resource folder, then relative to the working directory, including the
 * dev source folder. If every candidate fails, the PATH value is searched for a file named
 * "ffmpeg" and that one is self-tested too. Each candidate tried is logged through quoted_path.
 * The parameterless locate_ffmpeg only gathers its inputs from the platform, so the other overload
 * can be driven with chosen paths.
 */
#include "core/media/ffmpeg_locator.hpp"

#include <algorithm>
#include <system_error>

#include "core/media/path_candidates.hpp"
#include "core/media/process.hpp"
#include "core/support/log.hpp"
#include "core/support/path_text.hpp"
#include "core/support/platform.hpp"

namespace tivra::media {
namespace fs = std::filesystem;

namespace {

// The FFmpeg file names tried below each folder, in order.
std::vector<fs::path> file_names() {
  const fs::path name(platform::ffmpeg_file_name());
  return {name, fs::path("binaries") / name, fs::path("resources") / name};
}

// Per folder: the platform file name at the top, in binaries/ and in resources/, then a bare
// "ffmpeg" at the top and in binaries/. Where the platform name already is "ffmpeg", those last
// two equal earlier entries and append_unique drops them.
void append_folder_candidates(std::vector<fs::path>& list, const fs::path& folder) {
  for (const auto& name : file_names()) append_unique(list, folder / name);
  append_unique(list, folder / "ffmpeg");
  append_unique(list, folder / "binaries" / "ffmpeg");
}

// The error_code overload makes an unreadable or invalid path count as absent instead of throwing.
bool has_metadata(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// exit_code is empty when the child ended by a signal, so an exit code of 1 reads "Some(1)" and a
// signal-ended run shows the signal number.
std::string status_text(const RunResult& run) {
  if (run.exit_code) return "Some(" + std::to_string(*run.exit_code) + ")";
  return "None (signal " + std::to_string(run.signal) + ")";
}

}  // namespace

void append_unique(std::vector<fs::path>& list, const fs::path& path) {
  // path equality compares element by element, so "a//b" and "a/b" are one entry.
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

std::vector<fs::path> ffmpeg_candidates(const std::optional<fs::path>& executable,
                                        const std::optional<fs::path>& resource_dir) {
  std::vector<fs::path> list;
  // A bare file name with no folder part adds no folder candidates.
  if (executable && executable->has_parent_path()) {
    append_folder_candidates(list, executable->parent_path());
  }
  if (resource_dir) append_folder_candidates(list, *resource_dir);
  // A relative path, so it resolves against the working directory at check time.
  const fs::path dev(kDevSourceFolder);
  for (const auto& name : file_names()) {
    // The bare name, too, is checked for existence relative to the working directory.
    append_unique(list, name);
    append_unique(list, dev / name);
    append_unique(list, dev / "resources" / name);
    append_unique(list, dev / "binaries" / name);
  }
  return list;
}

// Example: the text C:\a"b becomes "C:\\a\"b".
std::string quoted_path(std::string_view path) {
  std::string out = "\"";
  for (char c : path) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

std::optional<fs::path> find_on_path(std::string_view path_variable, std::string_view name) {
#ifdef _WIN32
  // The folders in order, each with the extensions that start a program directly; the
  // working folder is never searched.
  const std::string pathext = platform::environment_variable("PATHEXT").value_or("");
  for (const auto& candidate : windows_path_candidates(path_variable, name, pathext)) {
    fs::path path = utf8_path(candidate);
    if (platform::is_executable_file(path)) return path;
  }
  return std::nullopt;
#else
  // The loop runs while begin <= size, so a trailing separator still yields one last empty entry,
  // which becomes ".". For example, "/usr/bin:" tries /usr/bin/ffmpeg and then ./ffmpeg, and an
  // empty PATH value tries ./ffmpeg alone.
  std::size_t begin = 0;
  while (begin <= path_variable.size()) {
    std::size_t end = path_variable.find(platform::path_list_separator(), begin);
    if (end == std::string_view::npos) end = path_variable.size();
    const std::string_view folder = path_variable.substr(begin, end - begin);
    const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
    if (platform::is_executable_file(candidate)) return candidate;
    // After the last entry, end equals size, so begin becomes size + 1 and the loop stops.
    begin = end + 1;
  }
  return std::nullopt;
#endif
}

std::string ffmpeg_not_found_text() {
  return "FFmpeg binary bulunamadı veya çalıştırılamadı. Mimari: " +
         std::string(platform::architecture_name()) +
         ". Beklenen dosya: " + std::string(platform::ffmpeg_file_name()) + ".";
}

// The locator's log lines and failure text are the application's fixed texts, Turkish on purpose.
bool ffmpeg_self_test(const fs::path& path) {
  // The output is discarded; only whether the process starts and how it exits matter.
  const RunResult run = run_process(path_utf8(path), {"-version"}, Output::discard);
  if (!run.started()) {
    log_line("⚠️ FFmpeg test edilemedi: " + quoted_path(path_utf8(path)) + " | " +
             run.start_error);
    return false;
  }
  // An empty exit_code also differs from 0, so a run ended by a signal fails the test.
  if (run.exit_code != 0) {
    log_line("⚠️ FFmpeg bulundu ama çalışmadı: " + quoted_path(path_utf8(path)) +
             " | status: " + status_text(run));
    return false;
  }
  return true;
}

LocatorResult locate_ffmpeg(const LocatorInputs& inputs) {
  log_line("🔧 FFmpeg aranıyor, mimari: " + std::string(platform::architecture_name()));
  for (const auto& candidate : ffmpeg_candidates(inputs.executable, inputs.resource_dir)) {
    log_line("🔎 FFMPEG aranıyor/test ediliyor: " + quoted_path(path_utf8(candidate)));
    // Missing candidates are skipped after their log line, so no process is started for them.
    if (!has_metadata(candidate)) continue;
    if (ffmpeg_self_test(candidate)) {
      log_line("✅ FFMPEG SEÇİLDİ: " + quoted_path(path_utf8(candidate)));
      return {candidate, {}};
    }
  }
  // PATH is consulted only after every listed candidate has failed; if the first match found there
  // fails its self-test, no later PATH entry is tried.
  if (inputs.path_variable) {
    if (auto found = find_on_path(*inputs.path_variable, "ffmpeg")) {
      log_line("🔎 PATH içindeki FFmpeg test ediliyor: " + quoted_path(path_utf8(*found)));
      if (ffmpeg_self_test(*found)) {
        log_line("✅ FFMPEG PATH'te bulundu ve çalışıyor: " + quoted_path(path_utf8(*found)));
        return {*found, {}};
      }
    }
  }
  return {std::nullopt, ffmpeg_not_found_text()};
}

LocatorResult locate_ffmpeg() {
  LocatorInputs inputs;
  inputs.executable = platform::executable_path();
  inputs.resource_dir = platform::resource_dir();
  inputs.path_variable = platform::environment_variable("PATH");
  return locate_ffmpeg(inputs);
}

}  // namespace tivra::media
