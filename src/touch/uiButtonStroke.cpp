// uiButtonStroke.cpp -- following one finger's strokes and offering them to the game as a picture touch.
#include "touch/uiButtonStroke.h"

#include <cstdio>

#include "bridge/PlayState.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "touch/MicroTouch.h"
#include "touch/UIButtonFactory.h"
#include "ui/MyGUIDepths.h"
#include "ui/OurStyles.h"

namespace qb {

void uiButtonStroke::Start() {
  UIButtonHideableStart();
  RegisterTouchArea();
}

/*
 * The value offered is a speed, not a place: a finger moving right by a tenth of the area's width per frame
 * pushes x from 0.5 towards 1.0 by a fifth of the gap each frame, and a resting finger lets it fall back to
 * 0.5. It is not clamped. Nothing is read while the play scene is not running, so a followed finger keeps
 * its state across a pause.
 */
void uiButtonStroke::Update() {
  UpdateTweening();
  if (!PlayState::running) return;
  const float sh = static_cast<float>(platform::Screen::height());
  for (const MicroTouch& touch : MicroTouch::GatherMicroTouches()) {
    const platform::Vector2 p{touch.position.x, sh - touch.position.y};
    if (FingerIDDownNow == FingerIDNone) {
      if (touch.phase != platform::TouchPhase::Began || !r.Contains(p)) continue;
      accumulator = {};
      FingerIDDownNow = touch.fingerId;
      lastTouch = p;
      char line[64];
      std::snprintf(line, sizeof line, "START:(%.1f, %.1f)", p.x, p.y);
      platform::Log::Info(line);
      return;
    }
    if (touch.fingerId != FingerIDDownNow) continue;
    switch (touch.phase) {
      case platform::TouchPhase::Moved:
      case platform::TouchPhase::Stationary: {
        const platform::Vector2 d = p - lastTouch;
        lastTouch = p;
        const platform::Vector2 target{(leftright ? d.x * 5 : 0) / r.width, (updown ? d.y * 5 : 0) / r.height};
        accumulator = accumulator + (target - accumulator) * snappiness;
        PlayState::OfferTouch({leftright ? accumulator.x + 0.5f : 0.5f, updown ? accumulator.y + 0.5f : 0.5f});
        break;
      }
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Canceled:
        accumulator = {};
        FingerIDDownNow = FingerIDNone;
        return;
      case platform::TouchPhase::Began:
        break;
    }
  }
}

void uiButtonStroke::OnGUI() {
  platform::Gui::depth = MyGUIDepths::GAME_CONTROLS;
  platform::Gui::color = UIButtonFactory::ButtonColorAlpha();
  platform::Gui::Label(r_current, "drag left/right", OurStyles::LABELCJ(12));
}

}  // namespace qb
