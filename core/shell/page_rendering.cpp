/*
 * Decides whether the web view composites with OpenGL or paints directly, from the
 * LIBGL_ALWAYS_SOFTWARE setting and whether a render node exists under /dev/dri.
 */
#include "core/shell/page_rendering.hpp"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tivra::shell {

PageRendering choose_page_rendering(const RenderingFacts& facts) {
  // Mesa reads a set value as yes unless it is one of its words for no.
  bool software = false;
  if (facts.always_software) {
    std::string value(*facts.always_software);
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // For example, "FALSE" lowercases to "false" and leaves software off, while "1", "yes" or an
    // empty value turn it on.
    software = !(value == "0" || value == "n" || value == "no" || value == "f" || value == "false");
  }
  if (software || !facts.render_node) return PageRendering::painted;
  return PageRendering::composited;
}

RenderingFacts rendering_facts() {
  RenderingFacts facts;
  if (const char* value = std::getenv("LIBGL_ALWAYS_SOFTWARE")) facts.always_software = value;
  std::error_code ec;
  // Any error, such as a missing /dev/dri or no permission, ends the scan with render_node still
  // false, so the page is painted.
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename().string().starts_with("renderD")) {
      facts.render_node = true;
      break;
    }
  }
  return facts;
}

}  // namespace tivra::shell
