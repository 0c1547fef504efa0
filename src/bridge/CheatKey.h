// CheatKey.h -- one entry of a game's cheat list, as the game's metadata line announces it.
// Read by the pause menu's cheat page, which sends the key with dispatcher1::SendCheatKeystrokeAndPumpOneFrame.
#pragma once

#include <string>

namespace qb {

struct CheatKey {
  char key = 0;             // sent as the CHEATKEY argument (its byte value)
  std::string description;  // the button text
  bool restartPlay = false;  // resume play right after the cheat is applied
};

}  // namespace qb
