#pragma once
#include <optional>
#include <string_view>

// How the web view draws the page. With a graphics processor it composites its layers with
// OpenGL. Without one (a virtual machine, a remote or virtual display) OpenGL is the CPU
// emulating it: every shader is compiled by the processor the first time a profile runs
// (seconds on a fresh profile, before the first page shows) and drawing costs more than
// painting the page directly. There the page is painted without compositing.
namespace tivra::shell {

enum class PageRendering {
  composited,  // layers composited with OpenGL on the graphics processor
  painted,     // painted by the processor, no OpenGL
};

struct RenderingFacts {
  // LIBGL_ALWAYS_SOFTWARE, when set: the user asks for OpenGL in software.
  std::optional<std::string_view> always_software;
  // Whether the system has a render node of a graphics processor (/dev/dri/renderD*).
  bool render_node = false;
};

PageRendering choose_page_rendering(const RenderingFacts& facts);

// The facts of this system and environment.
RenderingFacts rendering_facts();

}  // namespace tivra::shell
