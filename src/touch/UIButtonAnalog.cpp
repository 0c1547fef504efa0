// UIButtonAnalog.cpp -- finger capture shared by the sliders, their values and their pictures.
#include "touch/UIButtonAnalog.h"

#include <algorithm>

#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "touch/MicroTouch.h"
#include "ui/LAZY.h"
#include "ui/MyGUIDepths.h"

namespace qb {

namespace {

// Turns a captured finger's position into channel values from 0 to 1. The base class's Update
// reads the touch list, captures or releases a finger, and hands its position to the subclass's
// SendValues, which scales it by the drawn rectangle and passes it on through Send. fingerDown and
// fingerId carry the capture from frame to frame.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void UIButtonAnalogBase::Start() {
  UIButtonHideableStart();
  RegisterTouchArea();
}

void UIButtonAnalogBase::Update() {
  UpdateTweening();
  BeginFrameValues();
  const float sh = static_cast<float>(platform::Screen::height());
  // Capture can change inside this loop: once the held finger lifts, a later touch in the same
  // list that has just begun may take over in the same frame.
  for (const MicroTouch& touch : MicroTouch::GatherMicroTouches()) {
    // Touches have y up and the GUI has y down, so y is flipped before the hit test.
    const platform::Vector2 p{touch.position.x, sh - touch.position.y};
    if (!fingerDown) {
      if (r.Contains(p) && touch.phase == platform::TouchPhase::Began) {
        fingerDown = true;
        fingerId = touch.fingerId;
      }
      continue;
    }
    if (touch.fingerId != fingerId) continue;
    switch (touch.phase) {
      case platform::TouchPhase::Ended:
      case platform::TouchPhase::Canceled:
        fingerId = -1;
        fingerDown = false;
        break;
      case platform::TouchPhase::Moved:
      case platform::TouchPhase::Stationary:
        SendValues(p);
        break;
      case platform::TouchPhase::Began:
        break;
    }
  }
}

void UIButtonAnalogBase::Send(int channel, float value) const {
  if (SetAnalogChannel) SetAnalogChannel(channel, value);
}

void UIButtonAnalogHorizontal::SendValues(platform::Vector2 p) {
  Send(analogChannel, Clamp01((p.x - r_current.x) / r_current.width));
}

void UIButtonAnalogHorizontal::OnGUI() {
  platform::Gui::depth = MyGUIDepths::GAME_CONTROLS;
  platform::Gui::DrawTexture(r_current, LAZY::t2d_horizontal_analog());
}

void UIButtonAnalogVertical::BeginFrameValues() {
  // With y 0, height 100 and a flat share of 0.08, top_ is 8 and span_ is 84: a finger at 8 or
  // above reads 1, at 50 reads 0.5, and at 92 or below reads 0.
  top_ = r_current.y + r_current.height * EndOfScaleFlatPortion;
  span_ = r_current.height * (1 - 2 * EndOfScaleFlatPortion);
}

void UIButtonAnalogVertical::SendValues(platform::Vector2 p) { Send(analogChannel, Clamp01(1 - (p.y - top_) / span_)); }

void UIButtonAnalogVertical::OnGUI() {
  platform::Gui::depth = MyGUIDepths::GAME_CONTROLS;
  platform::Gui::DrawTexture(r_current, LAZY::t2d_vertical_analog());
}

void UIButtonAnalogXY::SendValues(platform::Vector2 p) {
  Send(0, Clamp01((p.x - r_current.x) / r_current.width));
  Send(1, Clamp01(1 - (p.y - r_current.y) / r_current.height));
}

void UIButtonAnalogXY::OnGUI() {
  platform::Gui::depth = MyGUIDepths::GAME_CONTROLS;
  platform::Gui::color = {1, 1, 1, 0.5f};
  platform::Gui::DrawTexture(r_current, LAZY::t2d_analog_xy1());
}

}  // namespace qb
