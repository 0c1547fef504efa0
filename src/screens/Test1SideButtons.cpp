// Test1SideButtons.cpp -- the side buttons' places, their fading and their presses.
#include "screens/Test1SideButtons.h"

#include <algorithm>

#include "audio/AUDIO.h"
#include "input/configure.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "ui/LAZY.h"
#include "ui/MR.h"

namespace qb {

// Draws up to three square buttons over the play screen in landscape and passes their presses to
// callbacks given at creation. OnGUI places each button, stores its rectangle and draws it with
// the current alpha; CheckBlockedAll tests pointer positions against those stored rectangles, so
// its answer is only as fresh as the last draw. Update lowers the alpha over time, and a press
// restores it through BrightenAllButtons before the callback runs. An empty action callback is
// skipped, and an empty camera query leaves the camera button out.
Test1SideButtons* Test1SideButtons::Create(std::function<void()> PauseDelegate,
                                           std::function<void()> ToggleSizeDelegate,
                                           std::function<void()> ToggleCameraDelegate,
                                           std::function<bool()> GetThisGameUsesCameraFollow,
                                           std::function<bool()> GetCameraFollowEnabled) {
  auto* buttons = platform::SceneObject::Create("Test1SideButtons.Create();")->AddComponent<Test1SideButtons>();
  buttons->PauseDelegate = std::move(PauseDelegate);
  buttons->ToggleSizeDelegate = std::move(ToggleSizeDelegate);
  buttons->ToggleCameraDelegate = std::move(ToggleCameraDelegate);
  buttons->GetThisGameUsesCameraFollow = std::move(GetThisGameUsesCameraFollow);
  buttons->GetCameraFollowEnabled = std::move(GetCameraFollowEnabled);
  return buttons;
}

// The zero height given to FR is overwritten with the width, which makes the slot square. Slots
// step down by 1.1 widths: with 100-pixel squares, slot 1 starts 110 pixels below slot 0, leaving
// a 10-pixel gap.
platform::Rect Test1SideButtons::LSButtonRect(bool rightSide, int yPos) {
  platform::Rect r = MR::FR(0.01f, 0.01f, 0.1f, 0);
  r.height = r.width;
  if (rightSide) r.x = MR::FX() + 0.99f * MR::FW() - r.width;
  r.y += r.width * 1.1f * static_cast<float>(yPos);
  return r;
}

bool Test1SideButtons::CheckBlockedAll(platform::Vector2 pos) const {
  if (configure::OnMonitor()) return false;
  // GUI rectangles count y down from the top, so the pointer is flipped first: on a screen 1080
  // pixels high, y 1000 becomes 80.
  const platform::Vector2 gui{pos.x, static_cast<float>(platform::Screen::height()) - pos.y};
  return r_pause.Contains(gui) || r_size.Contains(gui) || r_camera.Contains(gui);
}

void Test1SideButtons::BrightenAllButtons() {
  ButtonAlpha = AlphaHigh;
  StayBrightTimer = StayBrightTime;
}

void Test1SideButtons::Start() {
  ButtonAlpha = AlphaHigh;
  StayBrightTimer = 0;  // fading begins at once
}

void Test1SideButtons::Update() {
  if (configure::OnMonitor()) return;
  const float dt = platform::Time::deltaTime();
  // The bright time must run out before fading starts. From 1.0 to 0.3 at 1 per second then takes
  // about 0.7 seconds, and max keeps a long frame from overshooting AlphaLow.
  if (StayBrightTimer > 0)
    StayBrightTimer -= dt;
  else if (ButtonAlpha > AlphaLow)
    ButtonAlpha = std::max(AlphaLow, ButtonAlpha - dt * FadeRate);
}

void Test1SideButtons::OnGUI() {
  if (configure::OnMonitor() || !STATE::running || !MR::LS()) return;
  platform::Gui::color = {1, 1, 1, ButtonAlpha};
  r_pause = LSButtonRect(false, 0);
  if (platform::Gui::Button(r_pause, LAZY::t2d_pause())) {
    AUDIO::PlayAccept();
    BrightenAllButtons();
    if (PauseDelegate) PauseDelegate();
  }
  r_size = LSButtonRect(true, 0);
  if (platform::Gui::Button(r_size, LAZY::t2d_toggle_size())) {
    AUDIO::PlayAccept();
    BrightenAllButtons();
    if (ToggleSizeDelegate) ToggleSizeDelegate();
  }
  if (GetThisGameUsesCameraFollow && GetThisGameUsesCameraFollow()) {
    // Placed from r_size, which therefore has to be set earlier in the same pass.
    r_camera = r_size;
    r_camera.y += r_size.height + 0.01f * MR::H();
    const bool following = GetCameraFollowEnabled && GetCameraFollowEnabled();
    if (platform::Gui::Button(r_camera, following ? LAZY::t2d_camera_solid() : LAZY::t2d_camera_x())) {
      AUDIO::PlayAccept();
      BrightenAllButtons();
      if (ToggleCameraDelegate) ToggleCameraDelegate();
    }
  }
}

}  // namespace qb
