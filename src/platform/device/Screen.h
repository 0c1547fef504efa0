// Screen.h -- the size and density of the window (or of the headless surface) in pixels.
// The engine sets them at start-up and on every resize; layout code everywhere reads them.
#pragma once

namespace qb::platform {

// The largest width or height of the screen (a 4K TV fits): the headless surface is allocated whole, so --size
// and a recording's sizes are bounded by it.
constexpr int kMaxScreenSide = 4096;

}  // namespace qb::platform

namespace qb::platform::Screen {

int width();
int height();
float dpi();  // dots per inch; 96 when the display does not say

void SetSize(int width, int height);  // the engine's call
void SetDpi(float dpi);

}  // namespace qb::platform::Screen
