// DeveloperSceneLayout.h -- the layout the developer scenes share: screen sides as floats, their margin and
// the row of buttons that starts with the BACK button. Used by the surface scenes and the sound audition.
#pragma once

#include <algorithm>

#include "platform/Types.h"
#include "platform/device/Screen.h"
#include "ui/MR.h"

namespace qb::devscene {

inline float SW() { return static_cast<float>(platform::Screen::width()); }
inline float SH() { return static_cast<float>(platform::Screen::height()); }
inline float Margin() { return std::max(4.0f, std::min(SW(), SH()) * 0.015f); }

// Slot 0 is where the shared BACK button stands; a scene's own buttons follow it to the right.
inline platform::Rect RowRect(int slot) {
  return MR::FR(0.01f + 0.18f * static_cast<float>(slot), 0.01f, 0.16f, 0.08f);
}

}  // namespace qb::devscene
