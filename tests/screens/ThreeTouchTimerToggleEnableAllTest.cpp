// ThreeTouchTimerToggleEnableAllTest.cpp -- the developer gesture's two steps: debug mode after two seconds, every
// game after ten, and the controller's buttons three and four on a TV.
#include "screens/ThreeTouchTimerToggleEnableAll.h"

#include <gtest/gtest.h>

#include "bridge/ProductConfiguration.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using testing::Harness;
using platform::KeyCode;

class DeveloperGesture : public ::testing::Test {
 protected:
  DeveloperGesture() : h({.fixedDt = 0.25f}) {
    gesture = ThreeTouchTimerToggleEnableAll::Attach(platform::SceneObject::Create("screen"), [this] { ++finished; });
  }
  void Hold(int frames) {
    testing::KeyDown(h, int(platform::KeyCode::U));
    h.Step(frames);
  }
  void Release() {
    testing::KeyUp(h, int(platform::KeyCode::U));
    h.Step(1);
  }
  testing::Harness h;
  ThreeTouchTimerToggleEnableAll* gesture;
  int finished = 0;
};

TEST_F(DeveloperGesture, TwoSecondsSwitchDebugModeAndAnotherHoldSwitchesItBack) {
  h.Step(1);
  Hold(8);  // 2.0 s: not yet beyond two seconds
  EXPECT_FALSE(STATE::DebugModeEnabled);
  Hold(1);
  EXPECT_TRUE(STATE::DebugModeEnabled);
  Hold(20);  // holding on keeps it, up to ten seconds
  EXPECT_TRUE(STATE::DebugModeEnabled);
  Release();
  EXPECT_TRUE(STATE::DebugModeEnabled);
  Hold(9);
  EXPECT_FALSE(STATE::DebugModeEnabled);
  Release();
  EXPECT_EQ(finished, 0);
}

TEST_F(DeveloperGesture, TenSecondsSwitchEveryGameOnWithDebugModeAndThenFinish) {
  h.Step(1);
  STATE::DebugModeEnabled = true;
  h.Step(1);
  Hold(41);  // beyond 10 s; the 2-second step had turned debug mode off
  EXPECT_TRUE(ProductConfiguration::EnableAllApps);
  EXPECT_TRUE(STATE::DebugModeEnabled);
  EXPECT_TRUE(ProductConfiguration::DisplayErrorMessages);
  EXPECT_EQ(finished, 1);
  h.Step(1);
  EXPECT_EQ(platform::FindObjectOfType<ThreeTouchTimerToggleEnableAll>(), nullptr);
}

TEST_F(DeveloperGesture, WithoutAFinalActionItStaysAndATenSecondHoldSwitchesEveryGameOffAgain) {
  gesture->finalAction = nullptr;
  ProductConfiguration::EnableAllApps = true;
  h.Step(1);
  Hold(41);
  EXPECT_FALSE(ProductConfiguration::EnableAllApps);
  EXPECT_FALSE(STATE::DebugModeEnabled);
  EXPECT_NE(platform::FindObjectOfType<ThreeTouchTimerToggleEnableAll>(), nullptr);
}

TEST(DeveloperGestureOnTV, ControllerButtonsThreeAndFourHeldTogetherCount) {
  testing::Harness h({.device = "tv", .fixedDt = 0.25f});
  ThreeTouchTimerToggleEnableAll::Attach(platform::SceneObject::Create("menu"), nullptr);
  const int pad = testing::ConnectController(h);
  testing::ControllerButton(h, pad, SDL_CONTROLLER_BUTTON_X, true);
  h.Step(12);
  EXPECT_FALSE(STATE::DebugModeEnabled);  // one button alone is no gesture
  testing::ControllerButton(h, pad, SDL_CONTROLLER_BUTTON_Y, true);
  h.Step(12);
  EXPECT_TRUE(STATE::DebugModeEnabled);
}

}  // namespace
}  // namespace qb
