// PlayState.h -- the part of STATE that the layers below play read and feed: the hard keys held, the play
// flags, the picture-touch offer, the touch controls' container and the pause menu. It sits here so the
// touch controls and the device facts see it without a hook; STATE (play) derives from it, so every name
// reads STATE::hardkeys, STATE::running, ... as before.
#pragma once

#include "platform/Types.h"

namespace qb {

namespace platform {
class SceneObject;
}
class Test1Paused;

struct PlayState {
  // Fields say who sets and who clears them; the static-state reset puts them back.
  struct State {
    platform::SceneObject* CurrentUIButtons = nullptr;  // set by the layout factory to the controls shown;
                                                        // cleared when it destroys them
    int hardkeys = 0;               // HARDKEY bits OR-ed in by every input producer; sent and cleared by the play
                                    // screen at each game step
    bool DebugModeEnabled = false;  // developer mode; flipped by the screens' three-finger hold
    bool running = false;           // set by the play screen's start and the pause menu's resume; cleared when
                                    // play pauses, stops or ends
    bool playing = false;           // set and cleared by the game's "playing:" answers (and the controls page)
    bool otherTouchInputAvailable = false;  // set by a control offering a touch on the picture; cleared by
                                            // the play screen at each game step
    platform::Vector2 otherTouchInputXY;    // set with it, in fractions of the game's width and height
    Test1Paused* currentTest1Paused = nullptr;  // set by the pause menu while it is shown, cleared when it goes
  };
  static State state;

  static constexpr platform::SceneObject*& CurrentUIButtons = state.CurrentUIButtons;
  static constexpr int& hardkeys = state.hardkeys;
  static constexpr bool& DebugModeEnabled = state.DebugModeEnabled;
  static constexpr bool& running = state.running;
  static constexpr bool& playing = state.playing;
  static constexpr bool& otherTouchInputAvailable = state.otherTouchInputAvailable;
  static constexpr platform::Vector2& otherTouchInputXY = state.otherTouchInputXY;
  static constexpr Test1Paused*& currentTest1Paused = state.currentTest1Paused;

  // A control's touch on the picture for this game step, in fractions of the game's width and height.
  static void OfferTouch(platform::Vector2 xy) {
    otherTouchInputAvailable = true;
    otherTouchInputXY = xy;
  }
};

}  // namespace qb
