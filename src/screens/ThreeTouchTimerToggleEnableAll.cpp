// ThreeTouchTimerToggleEnableAll.cpp -- timing the developer gesture and what its two steps switch.
#include "screens/ThreeTouchTimerToggleEnableAll.h"

#include "audio/AUDIO.h"
#include "bridge/ProductConfiguration.h"
#include "input/MyInput.h"
#include "input/configure.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"

namespace qb {

ThreeTouchTimerToggleEnableAll* ThreeTouchTimerToggleEnableAll::Attach(platform::SceneObject* go,
                                                                       std::function<void()> finalAction) {
  auto* gesture = go->AddComponent<ThreeTouchTimerToggleEnableAll>();
  gesture->finalAction = std::move(finalAction);
  return gesture;
}

bool ThreeTouchTimerToggleEnableAll::Held() const {
  if (platform::Input::GetKey(platform::KeyCode::U) || platform::Input::touchCount() == 3) return true;
  const configure* device = configure::Instance();
  const MyInput* input = MyInput::Instance();
  return device && device->TV && input && input->Button3() && input->Button4();
}

/*
 * The 2-second step sets the debug mode the hold began against (the opposite of what it was then), so
 * holding on does not flip it back and forth; only its first frame plays the sound. The 10-second step flips
 * enable-all-games, which reloads the game list, and makes debug mode and the error display follow it.
 */
void ThreeTouchTimerToggleEnableAll::Update() {
  if (!Held()) {
    ThreeTouchTimer = 0;
    NewDebugEnabled = !STATE::DebugModeEnabled;
    return;
  }
  ThreeTouchTimer += platform::Time::deltaTime();
  if (ThreeTouchTimer > kDebugHoldSeconds) {
    if (NewDebugEnabled != STATE::DebugModeEnabled) AUDIO::Play("20140901_yeah", 0.4f, 1);
    STATE::DebugModeEnabled = NewDebugEnabled;
  }
  if (ThreeTouchTimer > kEnableAllHoldSeconds) {
    ThreeTouchTimer = 0;
    ProductConfiguration::SetEnableAndUnlockAllApps(!ProductConfiguration::EnableAllApps);
    STATE::DebugModeEnabled = ProductConfiguration::EnableAllApps;
    ProductConfiguration::DisplayErrorMessages = ProductConfiguration::EnableAllApps;
    if (finalAction) {
      finalAction();
      platform::Destroy(this);
    }
  }
}

}  // namespace qb
