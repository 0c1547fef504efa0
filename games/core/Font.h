// Font.h -- the games' 8 x 8 font. Each glyph is 5 x 7 ink in an 8 x 8 cell; text advances 6 pixels
// a character and 8 a line at scale 1. Small letters draw as capitals; "{" is a heart, "|" an up arrow,
// "}" a down arrow and "~" a solid block.
#pragma once

#include <cstdint>

namespace qb::games {

constexpr int kGlyphAdvance = 6;  // pixels per character at scale 1
constexpr int kGlyphHeight = 8;   // pixels per line at scale 1 (7 rows of ink)

// Eight row bytes, bit 7 the leftmost column; unknown characters give the glyph of "?".
const uint8_t* GlyphRowsFor(char c);

}  // namespace qb::games
