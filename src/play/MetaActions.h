// MetaActions.h -- the receiver of the game's "metaaction:" commands ("playerdeath", "wavestart").
// The shell takes note of none of them; the receiver exists so the command has one named place to land.
#pragma once

#include <string>

namespace qb {

struct MetaActions {
  static void PerformAction(const std::string& metaAction) { (void)metaAction; }
};

}  // namespace qb
