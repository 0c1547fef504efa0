// ThreeTouchTimerToggleEnableAll.h -- the hidden developer gesture of the options screen and the TV main menu:
// three fingers (or the U key, or a TV controller's buttons 3 and 4) held for 2 seconds switch debug mode;
// held on to 10 seconds they also switch the catalogue's enable-all-games setting.
#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace qb {

class ThreeTouchTimerToggleEnableAll : public platform::Component {
 public:
  static constexpr float kDebugHoldSeconds = 2;
  static constexpr float kEnableAllHoldSeconds = 10;

  // finalAction runs once the 10-second step is done, and the component then goes; none keeps it for more.
  static ThreeTouchTimerToggleEnableAll* Attach(platform::SceneObject* go, std::function<void()> finalAction);

  float ThreeTouchTimer = 0;     // seconds the gesture has been held
  bool NewDebugEnabled = false;  // the debug mode a 2-second hold sets
  std::function<void()> finalAction;

  void Update() override;

 private:
  bool Held() const;
};

}  // namespace qb
