/*
 * Lists the files a Windows PATH search would try for a program. The allowed extensions are worked
 * out once from PATHEXT. Then each PATH folder is joined with the name and each extension in turn.
 */
#include "core/media/path_candidates.hpp"

#include <algorithm>

namespace tivra::media {
namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t begin = 0;
  // Runs once past the last separator, so empty parts are kept: "a;;b;" gives "a", "", "b", "".
  // Empty text gives one empty part.
  while (begin <= text.size()) {
    std::size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return parts;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool runs_directly(const std::string& extension) {
  return extension == ".com" || extension == ".exe";
}

// The extensions to try after `name`, from PATHEXT; only "" when `name` already has one.
std::vector<std::string> extensions(std::string_view name, std::string_view pathext) {
  const std::string lower_name = lower(name);
  const auto dot = lower_name.rfind('.');
  // dot > 0 keeps a name that is only ".exe" from counting as having an extension.
  if (dot != std::string::npos && dot > 0 && runs_directly(lower_name.substr(dot))) return {""};
  if (pathext.empty()) pathext = ".COM;.EXE";
  std::vector<std::string> out;
  for (const std::string_view entry : split(pathext, ';')) {
    const std::string ext = lower(entry);
    // Other extensions such as .BAT are dropped, and repeats like ".EXE;.exe" are kept once. A
    // PATHEXT with neither .com nor .exe leaves no extension, so there are no candidates at all.
    if (runs_directly(ext) && std::find(out.begin(), out.end(), ext) == out.end()) {
      out.push_back(ext);
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> windows_path_candidates(std::string_view path_variable,
                                                 std::string_view name, std::string_view pathext) {
  const std::vector<std::string> exts = extensions(name, pathext);
  std::vector<std::string> out;
  for (std::string_view folder : split(path_variable, ';')) {
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') {
      folder = folder.substr(1, folder.size() - 2);
    }
    if (folder.empty()) continue;
    std::string base(folder);
    // "C:\bin" and "C:\bin\" both give "C:\bin\ffmpeg.exe".
    if (base.back() != '\\' && base.back() != '/') base.push_back('\\');
    base += name;
    for (const auto& ext : exts) out.push_back(base + ext);
  }
  return out;
}

}  // namespace tivra::media
