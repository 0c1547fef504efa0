// Screen.cpp -- the current screen metrics.
#include "platform/device/Screen.h"

#include "platform/scene/StaticState.h"

namespace qb::platform::Screen {
namespace {

constexpr float kDefaultDpi = 96;
int g_width = 1280;
int g_height = 720;
float g_dpi = kDefaultDpi;

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] {
  g_width = 1280;
  g_height = 720;
  g_dpi = kDefaultDpi;
});

}  // namespace

int width() { return g_width; }
int height() { return g_height; }
float dpi() { return g_dpi; }

void SetSize(int width, int height) {
  g_width = width;
  g_height = height;
}

void SetDpi(float dpi) { g_dpi = dpi > 0 ? dpi : kDefaultDpi; }

}  // namespace qb::platform::Screen
