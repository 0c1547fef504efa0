// Palette.h -- 256-colour palettes as 0xRRGGBB words: the library's default table and the "setpalette:" text.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qb::games {

using Palette = std::array<uint32_t, 256>;  // index -> 0xRRGGBB, always opaque

// The table the shell also uses for 8-bit frames until a game sends its own; never changes.
const Palette& DefaultPalette();

// 256 six-digit hexadecimal colours, the argument of a "setpalette:" command.
std::string PaletteCommandText(const Palette& palette);

// Index names into the default table, so games read as colours rather than numbers.
namespace pal {
constexpr uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
                  kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
                  kLightRed = 12, kPink = 13, kYellow = 14, kWhite = 15;
constexpr uint8_t kGrey0 = 16;       // 16..31: grey ramp, light to dark
constexpr uint8_t kReds = 32;        // 32..47: red, bright to dark
constexpr uint8_t kOranges = 56;     // 56..63
constexpr uint8_t kYellows = 64;     // 64..79: pale to dark
constexpr uint8_t kGreens = 88;      // 88..111
constexpr uint8_t kCyans = 112;      // 112..127
constexpr uint8_t kSkyBlues = 128;   // 128..135
constexpr uint8_t kBlues = 136;      // 136..159
constexpr uint8_t kViolets = 160;    // 160..175
constexpr uint8_t kMagentas = 176;   // 176..191
constexpr uint8_t kSkins = 192;      // 192..223: skin and brown tones
constexpr uint8_t kHueRing = 232;    // 232..254: 23 hues at one brightness
}  // namespace pal

}  // namespace qb::games
