// FontAtlas.h -- the text-mode font atlas: 256 code page 437 glyphs, 8 x 16 pixels each, on a 10 x 18 pitch with a
// 10-pixel margin in a 256 x 256 picture; white strokes on transparent, read by the text-mode surface.
#pragma once

#include <string>

#include "Raster.h"

namespace qb::assetgen {

inline constexpr int kAtlasSize = 256, kGlyphW = 8, kGlyphH = 16;
inline int GlyphLeft(int code) { return 10 + 10 * (code % 24); }
inline int GlyphTop(int code) { return 10 + 18 * (code / 24); }

// The Unicode character that code page 437 shows for a byte (0 and 255 are blank).
char32_t Cp437ToUnicode(int code);

// Printable glyphs come from the monospaced TTF; box drawing, shades and blocks are drawn on the pixel grid so
// they join from cell to cell. False (and a stderr line) when the font cannot be opened.
bool DrawFontAtlas(const std::string& monoFontFile, Image& atlas);

}  // namespace qb::assetgen
