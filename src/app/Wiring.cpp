// Wiring.cpp -- fills every hook listed in Wiring.h.
#include "app/Wiring.h"

#include "play/STATE.h"
#include "play/test1.h"
#include "touch/PlayLink.h"

namespace qb::app {

namespace {

void WireTouchToPlay() {
  PlayLink::hardkeys = &STATE::hardkeys;
  PlayLink::running = &STATE::running;
  PlayLink::playing = &STATE::playing;
  PlayLink::DebugModeEnabled = &STATE::DebugModeEnabled;
  PlayLink::otherTouchInputAvailable = &STATE::otherTouchInputAvailable;
  PlayLink::otherTouchInputXY = &STATE::otherTouchInputXY;
  PlayLink::CurrentUIButtons = &STATE::CurrentUIButtons;
  PlayLink::PauseMenuOpen = [] { return STATE::currentTest1Paused != nullptr; };
  PlayLink::SetAnalogChannel = &test1::SetAnalogChannel;
  PlayLink::TriggerGlobalPause = &STATE::TriggerGlobalPause;
  PlayLink::DispatchOP2AndProcessResults = &STATE::DispatchOP2AndProcessResults;
}

}  // namespace

void InstallWiring() { WireTouchToPlay(); }

}  // namespace qb::app
