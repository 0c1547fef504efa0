// options.h -- the "options" scene: the volume, the background colour, the keyboard remapping screen (on
// desktops), the credits and, in debug mode, the TV switch and the developer test scenes. Reached from the main
// menu; back leads there.
#pragma once

#include "platform/scene/Component.h"

namespace qb {

class options : public platform::Component {
 public:
  static constexpr const char* kSceneName = "options";
  static void BuildScene();  // one object "options" carrying the screen

  static void DoKeyboard();  // to the remapping screen, which comes back here
  static void DoCredits();
  static void DoBackgroundCycle();  // the next of the background colours, shown at once
  static void DoDemoChoice();       // the menu's demo: the player's best runs, or random presses always

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  static void GuiTVSwitch();
  static void GuiButtonColumn();
  static void GuiExpertBlink();
};

}  // namespace qb
