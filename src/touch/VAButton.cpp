// VAButton.cpp -- the stick's finger, deflection, dead zone, outputs and drawing.
#include "touch/VAButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bridge/PlayState.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Resources.h"
#include "platform/scene/Time.h"
#include "touch/MicroTouch.h"
#include "touch/PlayLink.h"
#include "touch/UIButtonOverlayManager.h"
#include "ui/MR.h"
#include "ui/MyGUIDepths.h"
#include "ui/OurStyles.h"

namespace qb {

namespace {

// Turns one finger into a deflection measured from where it landed. Update claims a finger that
// begins inside r_downable, follows it by its id and passes each position to UpdatePosition, which
// fills outputRaw and output. Those values then go out as analog channels or hard keys, or are
// left for another component to read. Start must run first, because it sets the radius that
// deflections are divided by.
constexpr const char* kRingPicture = "Textures/uibuttons/20130926_button_ring";
constexpr float kDefaultDeadZone = 0.2f;
constexpr float kTapSeconds = 0.2f;

float Length(platform::Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void CentreOn(platform::Rect& r, platform::Vector2 p) {
  r.x = p.x - r.width * 0.5f;
  r.y = p.y - r.height * 0.5f;
}

}  // namespace

void VAButton::Start() {
  // An exact zero cannot be requested as a dead zone; a stick that wants almost none needs a small
  // positive value.
  if (minMagnitude == 0) minMagnitude = kDefaultDeadZone;
  t2d_button_ring = platform::Resources::LoadTexture(kRingPicture);
  const float sh = static_cast<float>(platform::Screen::height());
  r_button_ring = {0, 0, 0.2f * sh, 0.2f * sh};
  r_button_finger = {0, 0, 0.14f * sh, 0.14f * sh};
  // On a 1000-pixel-high screen, full deflection comes at 70 pixels, while the ring reaches 100
  // pixels from its centre.
  deflectionRadius = 0.07f * sh;
  // The area takes its fingers off the picture while a game is played; off a round it is no control.
  UIButtonOverlayManager::AddFunction(this, [this](platform::Vector3 gui) {
    return PlayState::playing && r_downable.Contains({gui.x, gui.y});
  });
}

void VAButton::OnDestroy() { UIButtonOverlayManager::RemoveFunctions(this); }

void VAButton::UpdatePosition(platform::Vector2 p) {
  // GUI y grows downward, so the subtraction is reversed to make up positive. With a radius of 70,
  // a finger 35 right of and 70 above the landing point gives (0.5, 1).
  platform::Vector3 d{(p.x - v2down.x) / deflectionRadius, (v2down.y - p.y) / deflectionRadius, 0};
  if (constrainX) d.x = 0;
  if (constrainY) d.y = 0;
  // Runs after the axis locks, so movement along a locked axis does not shorten the other one.
  if (doNormalize && Length(d) >= 1) d = d * (1 / Length(d));
  if (doClamp) {
    d.x = std::clamp(d.x, -1.0f, 1.0f);
    d.y = std::clamp(d.y, -1.0f, 1.0f);
  }
  outputRaw = d;
  output = Length(d) <= minMagnitude ? platform::Vector3{} : d;
}

void VAButton::CheckConstraints() {
  if (!constrainFingerCenterWithinRing) return;
  const platform::Rect& ring = r_button_ring;
  // Only the drawn marker is held back here; the deflection was computed from the finger itself
  // and may be larger.
  const float cx = std::clamp(r_button_finger.x + r_button_finger.width * 0.5f, ring.x, ring.x + ring.width);
  const float cy = std::clamp(r_button_finger.y + r_button_finger.height * 0.5f, ring.y, ring.y + ring.height);
  CentreOn(r_button_finger, {cx, cy});
}

void VAButton::Update() {
  // outputRaw is not cleared here and keeps its last value after a lift, so its readers must check
  // fingerDown first.
  output = {};
  if (!PlayState::playing) {
    fingerDown = false;
    return;
  }
  // Rebuilt from this frame's touches, so the stick also lets go when its finger disappears
  // without an end phase.
  bool active = false;
  const float sh = static_cast<float>(platform::Screen::height());
  for (const MicroTouch& touch : MicroTouch::GatherMicroTouches()) {
    const platform::Vector2 p{touch.position.x, sh - touch.position.y};
    if (!fingerDown) {
      // A finger that began elsewhere and slides into the area is not picked up.
      if (!r_downable.Contains(p) || touch.phase != platform::TouchPhase::Began) continue;
      beganTime = platform::Time::time();
      active = fingerDown = true;
      v2down = p;
      fingerId = touch.fingerId;
      CentreOn(r_button_ring, p);
      CentreOn(r_button_finger, p);
      // The finger is at v2down now, so this zeroes the deflection left from the previous touch.
      UpdatePosition(p);
      CheckConstraints();
      continue;
    }
    if (touch.fingerId != fingerId) continue;
    if (touch.phase == platform::TouchPhase::Ended || touch.phase == platform::TouchPhase::Canceled) {
      // Only the duration counts, not the distance moved. Leaving active false here releases the
      // stick below.
      if (platform::Time::time() - beganTime < kTapSeconds) detectedTap = true;
      continue;
    }
    UpdatePosition(p);
    CentreOn(r_button_finger, p);
    CheckConstraints();
    active = true;
  }
  fingerDown = active;
  if (active && analog) {
    // Maps -1 to 0, rest to 0.5 and 1 to 1. The raw value is used, so the dead zone does not
    // apply.
    PlayLink::SendAnalog(XAnalogChannel, (outputRaw.x + 1) * 0.5f);
    PlayLink::SendAnalog(YAnalogChannel, (outputRaw.y + 1) * 0.5f);
  } else if (directUDLR && !(output == platform::Vector3{})) {
    int keys = 0;
    // Each axis is tested on its own: (0.5, 0.5) presses right and up, (0.5, 0.1) right alone.
    if (output.x < -minMagnitude) keys |= HARDKEY::LEFT;
    if (output.x > minMagnitude) keys |= HARDKEY::RIGHT;
    if (output.y > minMagnitude) keys |= HARDKEY::UP;
    if (output.y < -minMagnitude) keys |= HARDKEY::DOWN;
    PlayState::hardkeys |= keys;
  }
}

void VAButton::OnGUI() {
  if (!PlayState::playing) return;
  platform::Gui::depth = MyGUIDepths::GAME_CONTROLS;
  if (fingerDown) {
    platform::Gui::DrawTexture(r_button_ring, t2d_button_ring);
    platform::Gui::DrawTexture(r_button_finger, t2d_button_ring);
  }
  platform::Gui::color = platform::Color::White();
  platform::Rect area = r_downable;
  if (MR::LS()) {
    area.y += area.height * 0.5f;
    area.height *= 0.5f;
  }
  if (PlayState::DebugModeEnabled) {
    char values[48];
    std::snprintf(values, sizeof values, "\n%.2f,%.2f", output.x, output.y);
    platform::Gui::Label(area, label + values, OurStyles::LABELCJ(10));
  } else {
    platform::Gui::Label(area, label, OurStyles::LABELCJ(10));
  }
}

}  // namespace qb
