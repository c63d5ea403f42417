// Whether the web view composites with OpenGL or paints the page with the processor.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "core/shell/page_rendering.hpp"

namespace tivra::shell {
namespace {

TEST(PageRendering, CompositesOnlyOnAGraphicsProcessorNotTurnedToSoftware) {
  struct Case {
    std::optional<std::string_view> always_software;
    bool render_node;
    PageRendering expected;
  };
  const Case cases[] = {
      {std::nullopt, true, PageRendering::composited},
      {std::nullopt, false, PageRendering::painted},  // no graphics processor: Xvfb, a VM
      {"1", true, PageRendering::painted},
      {"true", true, PageRendering::painted},
      {"", true, PageRendering::painted},  // set, even empty: Mesa's yes
      {"0", true, PageRendering::composited},
      {"false", true, PageRendering::composited},
      {"No", true, PageRendering::composited},
      {"0", false, PageRendering::painted},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(choose_page_rendering({c.always_software, c.render_node}), c.expected)
        << (c.always_software ? *c.always_software : "(unset)") << " render node " << c.render_node;
  }
}

}  // namespace
}  // namespace tivra::shell
