// MyGUIDepths.h -- the named GUI draw depths that keep overlays in a fixed stacking order.
// A lower depth draws on top. Screens that layer their own elements step 10 or 20 around these and put
// the depth back after.
#pragma once

namespace qb {

struct MyGUIDepths {
  static constexpr int GLOBAL_HIGH_SCORE = -50;  // reserved: nothing draws here yet
  static constexpr int DRAW_TEXTURES = -75;      // pictures the running game asks for
  static constexpr int PAUSE_DIMMER = -100;      // darkening behind the pause menu
  static constexpr int PAUSE_BUTTONS = -200;
  static constexpr int BUILD_DATE = -200;
  static constexpr int GAME_CONTROLS = -200;  // on-screen touch controls and their adjustment screen
};

}  // namespace qb
