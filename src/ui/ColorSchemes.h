// ColorSchemes.h -- the selectable screen background colours and the fixed menu colours.
// The options screen cycles the background; every screen that shows it paints the camera with it.
#pragma once

#include <array>

#include "persistence/SETTINGS.h"
#include "platform/Types.h"

namespace qb {

struct ColorSchemes {
  using Table = std::array<platform::Color, SETTINGS::kBGColorCount>;

  static Table MasterColorTable();  // a fresh copy on every read; the setting's range and default are SETTINGS'
  static platform::Color GetBG();       // the background colour setting's entry
  static platform::Color GetHL();       // GetBG a little lighter
  static platform::Color GetMenuBG();
  static platform::Color GetCursorBG();
  // Paints the main camera's clear colour with entry colorno (constrained); no camera, no change.
  static void SetCameraBackground(int colorno);
};

}  // namespace qb
