// Wiring.h -- the one place that fills the hooks through which a lower subsystem calls a higher one.
// main() and the test harness both call InstallWiring() once the engine is up, so tests run the real wiring;
// a test that needs a stand-in replaces one hook after it.
#pragma once

namespace qb::app {

/*
 * The hooks, by the subsystem that declares them:
 *
 * touch (PlayLink): the touch controls feed the play state, which lives in play above them.
 *   hardkeys, running, playing, DebugModeEnabled, otherTouchInputAvailable, otherTouchInputXY and
 *   CurrentUIButtons point at STATE's fields; PauseMenuOpen asks whether STATE has a pause menu;
 *   SetAnalogChannel is test1::SetAnalogChannel; TriggerGlobalPause is STATE::TriggerGlobalPause (the MENU
 *   button); DispatchOP2AndProcessResults is STATE's (the labels asked for with SET_CONTROLS).
 */
void InstallWiring();

}  // namespace qb::app
