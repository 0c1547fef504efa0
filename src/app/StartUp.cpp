// StartUp.cpp -- loading the game library and building the catalogue at start.
#include "app/StartUp.h"

#include "bridge/dispatcher1.h"
#include "platform/Log.h"
#include "platform/NativeLibrary.h"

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

}  // namespace qb::app
