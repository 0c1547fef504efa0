// StartUp.h -- what the app decides before its first frame: whether the game library loads, and for
// --play whether the asked-for game exists; main starts in the scene these answers lead to.
#pragma once

#include <string>

namespace qb::app {

// Loads libdozadud (--library, else the default search). When it cannot be loaded, the loader's message
// (which file it tried and why it failed) becomes the critical-error text. Returns whether it loaded.
bool LoadGameLibrary();

enum class PlayStart {
  Ready,          // the game is current: start in the play scene
  UnknownGame,    // no game has that SKU; the SKUs there are went to the log (and standard error)
  CriticalError,  // the library refused the version handshake: start on the critical-error screen
};

// --play: builds the catalogue and makes the game with this SKU current. A game this build holds back is
// shown (with every other) for the run, so a tester can play it.
PlayStart PrepareToPlay(const std::string& sku);

}  // namespace qb::app
