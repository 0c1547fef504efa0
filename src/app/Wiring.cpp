// Wiring.cpp -- fills every hook listed in Wiring.h.
#include "app/Wiring.h"

#include <string>
#include <vector>

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "input/MyInput.h"
#include "persistence/Statistics.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "touch/PlayLink.h"
#include "screens/loading.h"

namespace qb::app {

namespace {

std::vector<std::string> EnabledSkus() {
  std::vector<std::string> skus;
  for (const auto& game : dispatcher1::AllEnabledGames()) skus.push_back(game->appsku);
  return skus;
}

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

void InstallWiring() {
  dispatcher1::resultsProcessor = STATE::process_oneframe_results;
  dispatcher1::debugModeEnabled = [] { return STATE::DebugModeEnabled; };
  MyInput::gameRunning = [] { return STATE::running; };
  Statistics::enabledSkus = EnabledSkus;
  ProductConfiguration::reloadGameList = loading::TriggerReloadAllGames;
  WireTouchToPlay();
}

}  // namespace qb::app
