// AdjustGameControls.h -- the pause menu's controls page: a sliding carousel of the touch control schemes the
// current game can be played with, the rebuilt controls showing at once behind the dimmed menu, Restore
// Default, and the swap to the other hand. Attached by the pause menu on the play scene's object and kept,
// shown or hidden, until play resumes.
#pragma once

#include <array>
#include <functional>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

/*
 * The carousel runs over the game's acceptable schemes: those that provide every requirement letter of
 * the game (all of them for a game that states none), in catalogue order, wrapping at both ends. A stored
 * scheme outside that list (a preferred one that lacks a letter, say) still shows in the centre, with its
 * warning, and Next or Prev moves on to the nearest acceptable one. Every change is stored at once under
 * the game's key for the current orientation and the controls are rebuilt.
 */
class AdjustGameControls : public platform::Component {
 public:
  static constexpr int COUNT = 5;
  static constexpr int CENTER = 2;
  static constexpr float TweenSettleRate = 10.0f;

  static AdjustGameControls* Attach(platform::SceneObject* go, std::function<float()> yPositionTop);

  void ScrollLeft();
  void ScrollRight();
  void ScrollToDefault();
  static void TeardownAndRemakeControls();
  void GuiControlSwap(const platform::Rect& r, int fs);  // the pause menu draws it in its grid

  // The scheme slot i shows (i from 0 to COUNT - 1): the current scheme's neighbours in the carousel.
  static int SchemeInSlot(int i);

  std::function<float()> yPositionTop;
  platform::Rect r_notice;
  std::array<platform::Rect, COUNT> r_descriptions;
  platform::Rect r_left, r_default, r_right;
  float tweening = 0;
  int screenWidth = 0, screenHeight = 0;
  bool ready = false;

  void Update() override;
  void OnGUI() override;

 private:
  void Scroll(int by);
  void LookUpSlots();
  void GuiSlot(int i);

  // What the slots show, looked up once a frame by Update.
  std::array<int, COUNT> slotSchemes_{};
  std::array<bool, COUNT> slotPreferred_{};  // the slot's scheme is the game's preferred one for this shape
};

}  // namespace qb
