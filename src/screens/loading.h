// loading.h -- the "loading" scene: "LOADING..." while the catalogue is rebuilt, then on to the main menu.
// Every rebuild of the game list comes through here (TriggerReloadAllGames): the start scene, the catalogue's
// enable-all switch (through the wiring's hook) and, later, a new remote configuration.
#pragma once

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class loading : public platform::Component {
 public:
  static constexpr const char* kSceneName = "loading";
  static void BuildScene();  // one object "loading" carrying this screen

  // The catalogue has been rebuilt since the last reload request; every way into this scene clears it
  // first, so each trip through it rebuilds the list exactly once.
  static bool GamesUpToDate();
  static void TriggerReloadAllGames();  // GamesUpToDate = false, then to "loading"
  static void DoProceed();              // to "mainmenu"

  platform::Color color = platform::Color::White();  // the text's tint, picked at random on the first frame

  void Start() override;
  void OnGUI() override;

 private:
  platform::Task Load();
};

}  // namespace qb
