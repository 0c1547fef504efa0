// GameNumber.h -- finds a game's position in the library by its SKU, as the per-game tests need it.
#pragma once

#include <string>

#include "games/Dozadud.h"

namespace qb::gametest {

// The SETGAMENO position of the game with this SKU, or -1 when the library does not hold it.
inline int GameNumberOf(Dozadud& lib, const std::string& sku) {
  for (int i = 0, n = lib.GameCount(); i < n; ++i) {
    lib.Call1(SETGAMENO, i);
    if (lib.Call1(GETAPPNAME, 0).find("sku:" + sku + ";") != std::string::npos) return i;
  }
  return -1;
}

}  // namespace qb::gametest
