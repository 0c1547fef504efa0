// SouthPaw.h -- whether the current game is set for left-handed play; the scheme table and the layout
// builders read it when a layout is made.
#pragma once

#include "bridge/dispatcher1.h"

namespace qb::touch_detail {

inline bool SouthPaw() {
  const Zelk2DGame* game = dispatcher1::currentgame();
  return game && game->SouthPaw();
}

}  // namespace qb::touch_detail
