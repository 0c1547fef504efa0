// UIButtonHideable.cpp -- the slide in and out of the touch controls.
#include "touch/UIButtonHideable.h"

#include <algorithm>

#include "bridge/PlayState.h"
#include "platform/device/Screen.h"
#include "platform/scene/Time.h"
#include "touch/UIButtonOverlayManager.h"

namespace qb {

// Glides a control between its shown and hidden places. The start step derives the hidden
// rectangle from r, so r must be set before it; each tween step then moves r_current, which the
// registered touch test reads through r_touchable.
platform::Rect UIButtonHideable::r_touchable() const {
  platform::Rect t = r_current;
  if (ExtraVerticalExtent > 0) {
    const float extra = t.height * ExtraVerticalExtent;
    t.y -= extra;
    t.height += extra;
  }
  return t;
}

void UIButtonHideable::UIButtonHideableStart() {
  const float sw = static_cast<float>(platform::Screen::width());
  r_offscreen = r;
  // With a 1000-pixel screen, a 100-wide control at x 800 has its centre at 850 and hides at 1000;
  // one at x 100 hides at -100.
  if (ReverseSensePlayingFlag)
    r_offscreen.x = r.x + r.width * 0.5f > sw * 0.5f ? sw : -r.width;
  else
    r_offscreen.y = static_cast<float>(platform::Screen::height());
  const bool playing = PlayState::playing;
  myPlaying = playing ? 1 : 0;
  r_current = playing ? r : r_offscreen;
}

void UIButtonHideable::UpdateTweening() {
  // At 60 frames a second k is 1/3, so 0 goes to 0.33, then 0.56. The cap makes frames over 50 ms
  // land on the target instead of overshooting.
  const float k = std::min(platform::Time::deltaTime() * 20, 1.0f);
  const float target = PlayState::playing ? 1 : 0;
  myPlaying = target * k + myPlaying * (1 - k);
  const float t = ReverseSensePlayingFlag ? 1 - myPlaying : myPlaying;
  r_current.x = t * r.x + (1 - t) * r_offscreen.x;
  r_current.y = t * r.y + (1 - t) * r_offscreen.y;
}

void UIButtonHideable::RegisterTouchArea() {
  UIButtonOverlayManager::AddFunction(this, [this](platform::Vector3 gui) {
    return r_touchable().Contains({gui.x, gui.y});
  });
}

void UIButtonHideable::OnDestroy() { UIButtonOverlayManager::RemoveFunctions(this); }

}  // namespace qb
