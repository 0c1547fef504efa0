// RenderPathTest.cpp -- choosing the renderer: a driver forced by SDL_RENDER_DRIVER, and the GLs known to be software.
#include "platform/render/RenderPath.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qb::platform {
namespace {

TEST(RenderPath, ADriverNamedBySdlRenderDriverIsLeftToSdlAndSoftwareRasterisersAreKnown) {
  setenv("SDL_RENDER_DRIVER", "software", 1);
  EXPECT_EQ(RenderPath::Choose().kind, RenderPath::Kind::AsForced);
  unsetenv("SDL_RENDER_DRIVER");
  EXPECT_NE(RenderPath::Choose().kind, RenderPath::Kind::AsForced);
  for (const char* gl : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast", "Software Rasterizer"})
    EXPECT_TRUE(RenderPath::IsSoftwareGl(gl)) << gl;
  for (const char* gl : {"", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce GTX 1080/PCIe/SSE2"})
    EXPECT_FALSE(RenderPath::IsSoftwareGl(gl)) << gl;
}

}  // namespace
}  // namespace qb::platform
