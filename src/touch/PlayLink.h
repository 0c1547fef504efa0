// PlayLink.h -- the touch controls' calls up into play: the play screen's analog channels, its pause, and
// carrying out the game's answers. Play sits above touch, so app/Wiring.cpp fills these hooks; the play state
// the controls read and feed (hard keys, flags, the picture-touch offer, the container) is PlayState's.
#pragma once

#include <string>

#include "bridge/D1Opcodes.h"

namespace qb {

/*
 * The hooks are filled at start-up (main and the test harness both run the wiring); the static-state reset
 * empties them. Controls reach them only through the functions below, each of which is safe with its hook
 * unfilled: a control that is not wired feeds nothing.
 */
struct PlayLink {
  struct State {
    void (*SetAnalogChannel)(int channel, float value) = nullptr;  // the play screen's analog channel setter
    void (*TriggerGlobalPause)() = nullptr;                        // pauses the running play screen
    void (*DispatchOP2AndProcessResults)(D1OP2 op, const std::string& arg) = nullptr;  // answer carried out
  };
  static State state;

  static constexpr auto& SetAnalogChannel = state.SetAnalogChannel;
  static constexpr auto& TriggerGlobalPause = state.TriggerGlobalPause;
  static constexpr auto& DispatchOP2AndProcessResults = state.DispatchOP2AndProcessResults;

  static void SendAnalog(int channel, float value);
  static void Pause();
  static void Dispatch(D1OP2 op, const std::string& arg);
};

}  // namespace qb
