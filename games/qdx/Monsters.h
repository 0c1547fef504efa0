// Monsters.h -- what lives in QDX's dungeon: one row per kind, weakest and shallowest first.
#pragma once

#include <cstdint>
#include <iterator>

#include "qdx/TextScreen.h"

namespace qb::games::qdx {

struct MonsterKind {
  char glyph;
  uint8_t colour;
  const char* name;
  int hp, attack, minDepth, points, speed;  // speed 2 acts once a turn, 1 every other turn, 3 three in two
  bool erratic;                             // flutters about instead of closing in
};

inline constexpr MonsterKind kKinds[] = {
    {'r', ega::kOlive, "rat", 3, 2, 1, 5, 2, false},
    {'b', ega::kLightMagenta, "bat", 3, 2, 1, 6, 3, true},
    {'k', ega::kGreen, "kobold", 6, 3, 2, 10, 2, false},
    {'j', ega::kOlive, "jackal", 5, 3, 2, 9, 3, false},
    {'g', ega::kLightGreen, "goblin", 9, 4, 3, 16, 2, false},
    {'z', ega::kGrey, "zombie", 16, 6, 4, 22, 1, false},
    {'o', ega::kLightRed, "orc", 13, 5, 4, 26, 2, false},
    {'s', ega::kWhite, "skeleton", 15, 6, 5, 34, 2, false},
    {'W', ega::kLightBlue, "wraith", 18, 7, 6, 48, 3, true},
    {'T', ega::kGreen, "troll", 28, 8, 7, 70, 2, false},
    {'O', ega::kOlive, "ogre", 34, 10, 8, 90, 1, false},
    {'D', ega::kLightRed, "dragon", 50, 12, 10, 200, 2, false},
};
inline constexpr int kKindCount = static_cast<int>(std::size(kKinds));

}  // namespace qb::games::qdx
