// STATE.h -- the global play state shared by the play screen, the input producers, the touch controls and
// the pause menu, and the parser that carries out the commands a game answers after each step.
// Fed by the play screen, the attract demo, the pause menu and (through the wiring) dispatcher1's cheat steps.
// The commands call their targets directly: sounds, synthesizer, sliding messages, overlays, the play screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/dispatcher1.h"
#include "platform/Types.h"

namespace qb {

namespace platform {
class SceneObject;
}
class test1;
class Test1Paused;

struct STATE {
  // Global play state (see each field for who sets it).
  static platform::SceneObject* CurrentUIButtons;  // the touch controls now shown; set by the layout factory
  static int hardkeys;            // HARDKEY bits since the last step; the play screen sends and clears them
  static bool DebugModeEnabled;   // developer mode; false at start
  static bool running;            // the play scene is active and not paused
  static bool playing;            // a game is in progress, as the game's "playing:" says
  static bool otherTouchInputAvailable;
  static platform::Vector2 otherTouchInputXY;  // fractions of the game's width and height
  static test1* currentTest1;                  // the play scene controller, while there is one
  static Test1Paused* currentTest1Paused;      // the pause menu, while it is shown
  static std::optional<float> SlidingMessageYPos;  // screen y for the next message ("msgy:")
  static float PresentationScreenTop, PresentationScreenBottom;  // picture edges, pixels from the screen bottom

  // Carries out the ";"-separated commands of one answer, in order; nothing in it can stop the rest.
  static void process_oneframe_results(std::string_view results);
  static bool AttractModeRunning();  // the answer being carried out comes from the menu's demo
  static void DispatchOP1AndProcessResults(D1OP1 op, int arg);
  static void DispatchOP2AndProcessResults(D1OP2 op, const std::string& arg);

  // Game pixel to GUI point (pixels, origin top left) for the picture between the vertical limits; (0, 0)
  // while the limits or the resolution are not known.
  static platform::Vector2 GameCoordinatesToGui(int x, int y);
  // On a controller build, the glyph of a user intent ("accept", "dpad", ...) at game pixel (x, y) until the
  // next game step; other names and other builds draw nothing.
  static void ProcessAvailableUserintent(int x, int y, std::string_view userintent);
  static platform::Color32 ParseHexTripletToColor(std::string_view s);  // "RRGGBB"; a bad pair reads 0
  static void SetPresentationVerticalLimits(float top, float bottom);
  static void TriggerGlobalPause();
  // Clears the sliding messages and loads the scene; nullopt reloads the active scene.
  static void GotoScene(const std::optional<std::string>& name);

  static void ResetStaticState();
};

}  // namespace qb
