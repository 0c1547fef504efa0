// zeroscene.h -- the app's first scene: counts the boot and sends the app through the loading screen to the
// main menu. It draws nothing. Start-up (src/app) begins here unless a flag asks for another scene.
#pragma once

#include "platform/scene/Component.h"

namespace qb {

class zeroscene : public platform::Component {
 public:
  static constexpr const char* kSceneName = "zeroscene";
  static void BuildScene();  // one object "zeroscene" carrying this component

  static void DoProceed();  // loading::TriggerReloadAllGames

  void Start() override;
};

}  // namespace qb
