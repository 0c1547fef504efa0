// Wiring.cpp -- fills every hook listed in Wiring.h.
#include "app/Wiring.h"

#include <string>
#include <vector>

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "input/MyInput.h"
#include "persistence/Statistics.h"
#include "play/STATE.h"
#include "screens/loading.h"

namespace qb::app {

namespace {

std::vector<std::string> EnabledSkus() {
  std::vector<std::string> skus;
  for (const auto& game : dispatcher1::AllEnabledGames()) skus.push_back(game->appsku);
  return skus;
}

}  // namespace

void InstallWiring() {
  dispatcher1::resultsProcessor = STATE::process_oneframe_results;
  dispatcher1::debugModeEnabled = [] { return STATE::DebugModeEnabled; };
  MyInput::gameRunning = [] { return STATE::running; };
  Statistics::enabledSkus = EnabledSkus;
  ProductConfiguration::reloadGameList = loading::TriggerReloadAllGames;
}

}  // namespace qb::app
