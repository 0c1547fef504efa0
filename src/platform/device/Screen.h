// Screen.h -- the size and density of the window (or of the headless surface) in pixels.
// The engine sets them at start-up and on every resize; layout code everywhere reads them.
#pragma once

namespace qb::platform::Screen {

int width();
int height();
float dpi();  // dots per inch; 96 when the display does not say

void SetSize(int width, int height);  // the engine's call
void SetDpi(float dpi);

}  // namespace qb::platform::Screen
