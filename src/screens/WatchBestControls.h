// WatchBestControls.h -- the controls over a watched best run on the play screen: pause, ×1 / ×2 / ×4 and leave,
// from the keyboard, a controller (with its glyphs on a TV) and on-screen buttons on touch devices, and a label
// naming the run. The play scene attaches it when it starts watching (through the app's wiring).
#pragma once

#include <string>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

class test1;

class WatchBestControls : public platform::Component {
 public:
  static WatchBestControls* Attach(test1& play);  // on the play scene's object; ends with it

  // Touch layout (GUI pixels): a row below the picture when upright, the side squares in landscape.
  platform::Rect PauseRect() const;
  platform::Rect SpeedRect() const;
  platform::Rect LeaveRect() const;

  void Update() override;
  void OnGUI() override;

 private:
  void TogglePause();
  void NextSpeed();
  void Leave();
  void GuiTouchButtons();
  void GuiHints();

  test1* play_ = nullptr;  // the scene's controller, which outlives this component
  std::string title_;      // "YOUR BEST: N", made once
};

}  // namespace qb
