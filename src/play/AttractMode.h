// AttractMode.h -- the main menu's self-playing demo of the game under the cursor. The frame results ask it
// whether the answer they carry out comes from the demo, whose player-facing commands are dropped.
#pragma once

namespace qb {

struct AttractMode {
  static inline bool running = false;  // set while the demo steps its game; cleared by the static reset
  static bool IsRunning() { return running; }
};

}  // namespace qb
