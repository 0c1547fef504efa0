// StartUp.cpp -- loading the game library and building the catalogue at start.
#include "app/StartUp.h"

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "online/GlobalHighScoreTable.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/SceneManager.h"
#include "play/test1.h"

namespace qb::app {

namespace NativeLibrary = platform::NativeLibrary;

bool LoadLibraryAndCatalogue() {
  if (!NativeLibrary::IsLoaded() && !NativeLibrary::Load()) {
    dispatcher1::criticalErrorMessage = NativeLibrary::Error();
    platform::Log::Error("STARTUP: no game library, so no catalogue: " + NativeLibrary::Error());
    return false;
  }
  std::string names;
  for (const auto& game : dispatcher1::AllEnabledGames()) names += (names.empty() ? "" : ", ") + game->appname;
  platform::Log::Info("STARTUP: " + std::to_string(dispatcher1::MaxGames()) + " games shown: " + names);
  return true;
}

void StartOnlineServices() { GlobalHighScoreTable::SendQueuedScores(); }

namespace {

int EnabledIndexOf(const std::string& sku) {
  const auto& games = dispatcher1::AllEnabledGames();
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i]->appsku == sku) return static_cast<int>(i);
  return -1;
}

bool OnChip(const std::string& sku) {
  for (const auto& game : dispatcher1::AllGamesOnChip())
    if (game->appsku == sku) return true;
  return false;
}

}  // namespace

bool StartPlay(const std::string& sku) {
  int index = EnabledIndexOf(sku);
  if (index < 0 && OnChip(sku)) {
    // A tester may ask for a game this build hides or reveals later: show every game for this run.
    platform::Log::Info("STARTUP: --play " + sku + ": the game is held back here, so every game is shown");
    ProductConfiguration::EnableAllApps = true;
    dispatcher1::ReloadGameList();
    index = EnabledIndexOf(sku);
  }
  if (index < 0) {
    std::string skus;
    for (const auto& game : dispatcher1::AllGamesOnChip()) skus += (skus.empty() ? "" : ", ") + game->appsku;
    platform::Log::Error("STARTUP: --play " + sku + ": no such game; the library has: " + (skus.empty() ? "none" : skus));
    return false;
  }
  dispatcher1::set_currentgameindex(index);
  platform::Log::Info("STARTUP: playing " + dispatcher1::currentgamename() + " (" + sku + ")");
  platform::SceneManager::LoadScene(test1::kSceneName);
  return true;
}

}  // namespace qb::app
