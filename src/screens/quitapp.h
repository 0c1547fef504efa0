// quitapp.h -- the "quitapp" scene: "Confirm Quit?" over the splash picture. Y (or a TV controller's accept
// button) quits the app; N, Escape (or the controller's button 2) go back to the game list. On a TV it shows
// prompts only; elsewhere two buttons sized from the shorter screen side.
#pragma once

#include "platform/scene/Component.h"

namespace qb {

class quitapp : public platform::Component {
 public:
  static constexpr const char* kSceneName = "quitapp";
  static void BuildScene();  // "quitapp" with this screen and a frame limiter

  static void DoQuit();           // ends the app
  static void DoReturnToGame();   // to "mainmenu"

  void Start() override;  // the version label
  void Update() override;
  void OnGUI() override;

 private:
  static void GuiTvPrompts();
  static void GuiButtons();
};

}  // namespace qb
