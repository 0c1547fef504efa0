// Screen.cpp -- the current screen metrics.
#include "platform/device/Screen.h"

#include "platform/scene/StaticState.h"

namespace qb::platform::Screen {
namespace {

constexpr float kDefaultDpi = 96;

// The metrics the window or the harness reports. Fields say who sets and who clears them.
struct Metrics {
  int width = 1280, height = 720;  // set by SetSize when the window or the harness changes size
  float dpi = kDefaultDpi;         // set by SetDpi; the default when the platform gives none
};
Metrics g;

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g = Metrics{}; });

}  // namespace

int width() { return g.width; }
int height() { return g.height; }
float dpi() { return g.dpi; }

void SetSize(int width, int height) {
  g.width = width;
  g.height = height;
}

void SetDpi(float dpi) { g.dpi = dpi > 0 ? dpi : kDefaultDpi; }

}  // namespace qb::platform::Screen
