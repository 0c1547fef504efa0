// RenderPath.h -- which kind of SDL renderer the window gets, decided before any window or renderer exists, so a
// machine without a GPU never loads a GL driver only to throw it away. Engine::InitWindowed asks once at start-up.
#pragma once

#include <string>

namespace qb::platform::RenderPath {

enum class Kind {
  Accelerated,  // SDL's accelerated renderers; a GL found to be a software rasteriser is remembered (below)
  Software,     // SDL's software renderer on the window's own framebuffer, no GL loaded
  AsForced,     // SDL_RENDER_DRIVER names the driver and SDL picks it
};

struct Choice {
  Kind kind = Kind::Accelerated;
  std::string reason;  // for the renderer's log line: "no GPU", ...
};

/*
 * The order: SDL_RENDER_DRIVER when set; software when the machine has no GPU device (no DRM node under
 * /dev/dri); software when an earlier run found the GL on this display and GPU to be a software rasteriser (the
 * preferences keep the verdict with the display, the GPU and its kernel driver's version, so a new driver or a
 * real display asks again); else accelerated.
 */
Choice Choose();

// Whether a GL_RENDERER string names a software rasteriser (on those SDL's software renderer is faster).
bool IsSoftwareGl(const std::string& glRenderer);
// Stores the software-rasteriser verdict for this display and GPU, so later starts skip the accelerated attempt.
void RememberSoftwareGl();

}  // namespace qb::platform::RenderPath
