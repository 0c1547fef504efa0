// UIButtonHideable.h -- the base of every control that slides in while a game is played and out while none
// is (or the reverse): its shown, hidden and current rectangles and the tween between them. The buttons, the
// directional pad, the stroke area and the analog sliders derive from it.
#pragma once

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class UIButtonHideable : public platform::Component {
 public:
  platform::Rect r;            // where the control sits while shown; set by the layout before its first frame
  platform::Rect r_offscreen;  // where it sits while hidden; worked out on the first frame
  platform::Rect r_current;    // where it is drawn and touched now
  float ExtraVerticalExtent = 0;  // the touchable area reaches this many heights above r_current
  float myPlaying = 0;            // whether a game is played, smoothed from 0 to 1
  bool ReverseSensePlayingFlag = false;  // shown while no game is played, hidden while one is

  // r_current, grown upward by ExtraVerticalExtent heights; the bottom edge stays.
  platform::Rect r_touchable() const;

  // First frame: the hidden place (below the screen, or off the nearer side for a reversed control), and
  // the start there or in place by whether a game is played now.
  void UIButtonHideableStart();
  // Every frame, before looking at touches: an exponential approach to the play state, time constant 1/20 s.
  void UpdateTweening();

  void OnDestroy() override;

 protected:
  // Registers the touchable area with the overlay manager, so touches on it stay off the picture and the
  // fingers that land on it are this control's.
  void RegisterTouchArea();
};

}  // namespace qb
