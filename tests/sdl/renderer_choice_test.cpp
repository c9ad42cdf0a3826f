// Which renderer the window takes: what CAROM_RENDERER asks for, and which
// GL drivers draw on the processor (the window then takes SDL's software
// renderer).
#include <gtest/gtest.h>

#include "runtime/sdl/window.h"

namespace carom::sdl {
namespace {

TEST(RendererChoice, TheEnvironmentAsksForSoftwareOrAcceleratedAndAnythingElseLeavesItToTheDriver) {
  const struct {
    const char* value;
    RendererChoice want;
  } cases[] = {
      {nullptr, RendererChoice::automatic},       {"", RendererChoice::automatic},
      {"software", RendererChoice::software},     {"SOFTWARE", RendererChoice::software},
      {"accelerated", RendererChoice::accelerated}, {"opengl", RendererChoice::automatic},
      {"soft", RendererChoice::automatic},
  };
  for (const auto& c : cases) EXPECT_EQ(renderer_choice(c.value), c.want) << (c.value ? c.value : "(unset)");
}

TEST(RendererChoice, NamesTheRasterisersThatRunOnTheProcessor) {
  const struct {
    const char* gl_renderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_software_rasteriser(c.gl_renderer), c.software) << c.gl_renderer;
}

}  // namespace
}  // namespace carom::sdl
