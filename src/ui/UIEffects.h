// UIEffects.h -- the animated tints and the wiggle (a pulsing scale) that draw the eye to a button.
// Called from OnGUI by the menus, the pause menu and the touch controls.
#pragma once

#include "platform/Types.h"

namespace qb {

struct UIEffects {
  static platform::Color Glowy(platform::Color c);  // c pulsing between 0.65 and 0.95 of itself, opaque
  static platform::Color Glowy();                   // Glowy of white
  static platform::Color Yellowy();                 // white pulsing toward yellow, on unscaled time
  // Set Gui::matrix to a pulse between 0.9 and 1.1 about a point a little below the centre of r (WiggleRJ:
  // right of the centre, for right-justified elements). The caller draws in r and then puts the matrix
  // back to identity before drawing anything that must stay still.
  static void Wiggle(const platform::Rect& r);
  static void WiggleRJ(const platform::Rect& r);
};

}  // namespace qb
