// uiButtonStroke.h -- a wide area where dragging a finger makes a smoothed speed, handed to the game as a
// touch on the picture that swings about its middle (the strk-lr schemes).
#pragma once

#include "touch/UIButtonHideable.h"

namespace qb {

class uiButtonStroke : public UIButtonHideable {
 public:
  static constexpr int FingerIDNone = -11111;

  bool leftright = true;  // horizontal motion counts
  bool updown = false;    // vertical motion counts
  int FingerIDDownNow = FingerIDNone;  // the finger being followed
  platform::Vector2 lastTouch;         // its previous GUI position
  platform::Vector2 accumulator;       // the smoothed motion
  float snappiness = 0.2f;

  void Start() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace qb
