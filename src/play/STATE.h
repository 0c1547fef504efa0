// STATE.h -- the global play state shared by the play screen, the input producers, the touch controls and
// the pause menu, and the parser that carries out the commands a game answers after each step.
// Fed by the play screen, the attract demo, the pause menu and (through the wiring) dispatcher1's cheat steps.
// The commands call their targets directly: sounds, synthesizer, sliding messages, overlays, the play screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/PlayState.h"
#include "bridge/dispatcher1.h"
#include "platform/Types.h"

namespace qb {

class test1;

struct STATE : PlayState {
  // Play's own state (the shared part is PlayState's). Fields say who sets and who clears them; the
  // static-state reset puts them back.
  struct State {
    test1* currentTest1 = nullptr;              // set by the play screen's start, cleared when it is destroyed
    std::optional<float> SlidingMessageYPos;    // set by "msgy:" (screen y), cleared by the next "msg:"
    float PresentationScreenTop = 0;            // set by SetPresentationVerticalLimits: the picture's edges,
    float PresentationScreenBottom = 0;         // pixels from the screen bottom
    uint64_t urlOpenedAtPress = 0;              // Input::pressCount when "url:" last opened a page
    std::array<std::string, 4> answers;         // DispatchOP1AndProcessResults' copy of the answer per nesting
                                                // level, kept so a step allocates nothing
    size_t answerDepth = 0;                     // the nesting level of DispatchOP1AndProcessResults now
  };
  static State state;

  static constexpr test1*& currentTest1 = state.currentTest1;  // the play scene controller, while there is one
  static constexpr std::optional<float>& SlidingMessageYPos = state.SlidingMessageYPos;
  static constexpr float& PresentationScreenTop = state.PresentationScreenTop;
  static constexpr float& PresentationScreenBottom = state.PresentationScreenBottom;

  // Carries out the ";"-separated commands of one answer, in order; nothing in it can stop the rest.
  static void process_oneframe_results(std::string_view results);
  // Only the commands whose effect outlives the step (the playing flag, key labels, motion characters, step rate,
  // palette, camera): what a replayed kept round leaves the shell in, without its sounds, messages and events.
  static void process_lasting_results(std::string_view results);
  static bool AttractModeRunning();  // the answer being carried out comes from the menu's demo
  static bool WatchingRun();         // ... or from a kept run watched on the play screen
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
};

}  // namespace qb
