// PlayLink.h -- the play state the touch controls read and feed: STATE's hard keys, flags, picture-touch
// offer and control container, the play screen's analog channels and pause, and the game's answers. That
// state belongs to play, which sits above touch, so app/Wiring.cpp points these hooks at it.
#pragma once

#include <string>

#include "bridge/dispatcher1.h"
#include "platform/Types.h"

namespace qb {

namespace platform {
class SceneObject;
}

/*
 * The hooks are filled once at start-up (main and the test harness both run the wiring) and never change.
 * Controls reach them only through the functions below, each of which is safe with its hook unfilled: a
 * control that is not wired sees no game being played and feeds nothing.
 */
struct PlayLink {
  // STATE's fields.
  static int* hardkeys;                              // HARDKEY bits OR-ed in until the next game step
  static const bool* running;                        // the play scene is active and not paused
  static const bool* playing;                        // a game is in progress
  static const bool* DebugModeEnabled;
  static bool* otherTouchInputAvailable;             // a control offers a touch on the picture this step
  static platform::Vector2* otherTouchInputXY;       // in fractions of the game's width and height
  static platform::SceneObject** CurrentUIButtons;   // the container of the current layout
  // Calls into play.
  static bool (*PauseMenuOpen)();                             // the pause menu is shown over the picture
  static void (*SetAnalogChannel)(int channel, float value);  // the play screen's analog channel setter
  static void (*TriggerGlobalPause)();                        // pauses the running play screen
  static void (*DispatchOP2AndProcessResults)(D1OP2 op, const std::string& arg);  // answer carried out

  static void AddHardKeys(int bits);
  static bool Running();
  static bool Playing();
  static bool DebugMode();
  static bool PauseMenuShown();
  static void OfferTouch(platform::Vector2 xy);
  static platform::SceneObject* Container();  // null when there is none (or no wiring)
  static void SetContainer(platform::SceneObject* container);
  static void SendAnalog(int channel, float value);
  static void Pause();
  static void Dispatch(D1OP2 op, const std::string& arg);
};

}  // namespace qb
