// StartUp.cpp -- loading the game library and building the catalogue at start.
#include "app/StartUp.h"

#include "bridge/dispatcher1.h"
#include "platform/Log.h"
#include "platform/NativeLibrary.h"
#include "platform/SceneManager.h"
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

bool StartPlay(const std::string& sku) {
  const auto& games = dispatcher1::AllEnabledGames();
  std::string skus;
  for (size_t i = 0; i < games.size(); ++i) {
    if (games[i]->appsku == sku) {
      dispatcher1::set_currentgameindex(static_cast<int>(i));
      platform::Log::Info("STARTUP: playing " + games[i]->appname + " (" + sku + ")");
      platform::SceneManager::LoadScene(test1::kSceneName);
      return true;
    }
    skus += (skus.empty() ? "" : ", ") + games[i]->appsku;
  }
  platform::Log::Error("STARTUP: --play " + sku + ": no such game; the games are: " + (skus.empty() ? "none" : skus));
  return false;
}

}  // namespace qb::app
