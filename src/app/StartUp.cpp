// StartUp.cpp -- loading the game library, and the catalogue check behind --play.
#include "app/StartUp.h"

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"

namespace qb::app {

namespace Log = platform::Log;
namespace NativeLibrary = platform::NativeLibrary;

// Prepares the game side of start-up: it loads the native library, then finds the game asked for
// and makes it current. Failures are left in dispatcher1::criticalErrorMessage or the log and
// reported through the return value. LoadGameLibrary may be called again, since a loaded library
// is not loaded twice.
bool LoadGameLibrary() {
  if (NativeLibrary::IsLoaded() || NativeLibrary::Load()) return true;
  dispatcher1::criticalErrorMessage = NativeLibrary::Error();
  Log::Error("STARTUP: no game library: " + NativeLibrary::Error());
  return false;
}

namespace {

// The position counts enabled games only, which is the index set_currentgameindex is given; -1
// means not listed.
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

std::string SkusOnChip() {
  std::string skus;
  for (const auto& game : dispatcher1::AllGamesOnChip()) skus += (skus.empty() ? "" : ", ") + game->appsku;
  return skus.empty() ? "none" : skus;
}

}  // namespace

PlayStart PrepareToPlay(const std::string& sku) {
  // Looked up before the error check, because building the catalogue is what can bring out a
  // refused version handshake.
  int index = EnabledIndexOf(sku);
  if (!dispatcher1::criticalErrorMessage.empty()) return PlayStart::CriticalError;
  if (index < 0 && OnChip(sku)) {
    Log::Info("STARTUP: --play " + sku + ": the game is held back here, so it is shown for this run");
    // Must be set before the reload, which rebuilds the list with it; the index is then looked up
    // again, as the old one was -1.
    ProductConfiguration::PlayedThisRun = sku;
    dispatcher1::ReloadGameList();
    index = EnabledIndexOf(sku);
  }
  if (index < 0) {
    // The text comes straight from the command line and matched no game, so it goes through
    // Printable before it is logged.
    Log::Error("STARTUP: --play " + Log::Printable(sku) + ": no such game; the games are: " + SkusOnChip());
    return PlayStart::UnknownGame;
  }
  dispatcher1::set_currentgameindex(index);
  Log::Info("STARTUP: playing " + dispatcher1::currentgamename() + " (" + sku + ")");
  return PlayStart::Ready;
}

}  // namespace qb::app
