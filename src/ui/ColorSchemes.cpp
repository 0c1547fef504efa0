// ColorSchemes.cpp -- the colour table and its look-ups.
#include "ui/ColorSchemes.h"

#include "platform/render/Camera.h"

namespace qb {

// Turns the background colour setting into colours: the setting's number is an index into this
// table, and the highlight and the camera's clear colour come from its entries.
ColorSchemes::Table ColorSchemes::MasterColorTable() {
  return {{
      {0.1f, 0.1f, 0.1f, 1},     // dark grey
      {0.16f, 0.16f, 0.16f, 1},  // lighter grey
      {0, 0.08f, 0.16f, 1},      // dark blue
      {0, 0.12f, 0.24f, 1},      // lighter blue
      {0, 0, 0, 1},              // black
  }};
}

platform::Color ColorSchemes::GetBG() {
  return MasterColorTable()[SETTINGS::BGColorNo()];
}

platform::Color ColorSchemes::GetHL() {
  const platform::Color bg = GetBG();
  // Nothing is clamped: the table's largest channel, 0.24, becomes 0.29, well below 1.
  return {bg.r + 0.05f, bg.g + 0.05f, bg.b + 0.05f, 1};
}

platform::Color ColorSchemes::GetMenuBG() { return {0.1f, 0.1f, 0.1f, 1}; }
platform::Color ColorSchemes::GetCursorBG() { return {0.2f, 0.55f, 0.55f, 1}; }

void ColorSchemes::SetCameraBackground(int colorno) {
  platform::Camera* camera = platform::Camera::main();
  if (!camera) return;
  // Must come before the look-up, because operator[] of std::array does not check its index.
  SETTINGS::ConstrainBGColorNo(colorno);
  camera->backgroundColor = MasterColorTable()[colorno];
}

}  // namespace qb
