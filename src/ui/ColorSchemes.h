// ColorSchemes.h -- the selectable screen background colours and the fixed menu colours.
// The options screen cycles the background; every screen that shows it paints the camera with it.
#pragma once

#include <array>

#include "platform/Types.h"

namespace qb {

struct ColorSchemes {
  static constexpr int kCount = 5;
  using Table = std::array<platform::Color, kCount>;

  static Table MasterColorTable();  // a fresh copy on every read
  static int Default();             // black (the last entry) on a TV, else 0

  static void Constrain(int& colorno);  // outside the table becomes 0
  static platform::Color GetBG();       // the background colour setting's entry
  static platform::Color GetHL();       // GetBG a little lighter
  static platform::Color GetMenuBG();
  static platform::Color GetCursorBG();
  // Paints the main camera's clear colour with entry colorno (constrained); no camera, no change.
  static void SetCameraBackground(int colorno);
};

}  // namespace qb
