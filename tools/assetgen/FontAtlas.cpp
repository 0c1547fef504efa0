// FontAtlas.cpp -- code page 437 shapes for the text-mode atlas: TTF glyphs for letters and symbols, and
// box drawing, shades and blocks set pixel by pixel so lines meet their neighbours exactly.
#include "FontAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdio>

namespace qb::assetgen {
namespace {

// Code page 437 above 127, and the symbols it shows for the control codes 1..31 and 127.
constexpr char32_t kHigh[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x20A7, 0x192,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x2310, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x3B1, 0xDF, 0x393, 0x3C0, 0x3A3, 0x3C3, 0xB5, 0x3C4, 0x3A6, 0x398, 0x3A9, 0x3B4, 0x221E, 0x3C6, 0x3B5, 0x2229,
    0x2261, 0xB1, 0x2265, 0x2264, 0x2320, 0x2321, 0xF7, 0x2248, 0xB0, 0x2219, 0xB7, 0x221A, 0x207F, 0xB2, 0x25A0, 0xA0,
};
constexpr char32_t kLow[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0xB6,   0xA7,   0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

using Cell = std::array<std::array<bool, kGlyphW>, kGlyphH>;  // [row][column]

// Line weights (0 none, 1 single, 2 double) of the box-drawing codes 0xB3..0xDA: up, down, left, right.
struct Arms {
  int u, d, l, r;
};
constexpr Arms kBox[0xDA - 0xB3 + 1] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0},  // B3..B9
    {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0},                // BA..BF
    {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // C0..C6
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2},  // C7..CD
    {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2},  // CE..D4
    {0, 1, 0, 2}, {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},                // D5..DA
};

// Line positions: single lines on column 3 and row 7, double lines on columns 2, 5 and rows 5, 9.
constexpr int kSX = 3, kSY = 7, kDX0 = 2, kDX1 = 5, kDY0 = 5, kDY1 = 9;

void VLine(Cell& c, int x, int y0, int y1) {
  for (int y = y0; y <= y1; ++y) c[y][x] = true;
}
void HLine(Cell& c, int y, int x0, int x1) {
  for (int x = x0; x <= x1; ++x) c[y][x] = true;
}

// All-double glyphs are the outline of thick arms: the band's edge pixels, where the cell's border counts
// as inside so lines run on into the neighbouring cells.
void DoubleOutline(Cell& c, Arms a) {
  Cell band{};
  auto fill = [&](int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) band[y][x] = true;
  };
  if (a.u) fill(kDX0, kDX1, 0, kDY1);
  if (a.d) fill(kDX0, kDX1, kDY0, kGlyphH - 1);
  if (a.l) fill(0, kDX1, kDY0, kDY1);
  if (a.r) fill(kDX0, kGlyphW - 1, kDY0, kDY1);
  auto in = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kGlyphW || y >= kGlyphH) return true;
    return bool(band[y][x]);
  };
  for (int y = 0; y < kGlyphH; ++y)
    for (int x = 0; x < kGlyphW; ++x) {
      if (!band[y][x]) continue;
      bool edge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) edge = edge || !in(x + dx, y + dy);
      c[y][x] = edge;
    }
}

// Singles on one axis, doubles on the other: the doubles stop at the single line; a single that meets a
// through-going double stops at the nearer line, one that turns a corner reaches the farther line.
void Mixed(Cell& c, Arms a) {
  const int last = kGlyphW - 1, bottom = kGlyphH - 1;
  if (a.u == 2 || a.d == 2) {  // double verticals, single horizontals
    const bool through = a.u && a.d;
    for (int x : {kDX0, kDX1}) {
      if (a.u) VLine(c, x, 0, through ? bottom : kSY);
      if (a.d) VLine(c, x, through ? 0 : kSY, bottom);
    }
    if (a.l && a.r) return HLine(c, kSY, 0, last);
    if (a.l) HLine(c, kSY, 0, through ? kDX0 : kDX1);
    if (a.r) HLine(c, kSY, through ? kDX1 : kDX0, last);
    return;
  }
  const bool through = a.l && a.r;  // double horizontals, single verticals
  for (int y : {kDY0, kDY1}) {
    if (a.l) HLine(c, y, 0, through ? last : kSX);
    if (a.r) HLine(c, y, through ? 0 : kSX, last);
  }
  if (a.u && a.d) return VLine(c, kSX, 0, bottom);
  if (a.u) VLine(c, kSX, 0, through ? kDY0 : kDY1);
  if (a.d) VLine(c, kSX, through ? kDY1 : kDY0, bottom);
}

void BoxDrawing(Cell& c, Arms a) {
  const bool anyDouble = a.u == 2 || a.d == 2 || a.l == 2 || a.r == 2;
  const bool anySingle = a.u == 1 || a.d == 1 || a.l == 1 || a.r == 1;
  if (anyDouble && !anySingle) return DoubleOutline(c, a);
  if (anyDouble) return Mixed(c, a);
  if (a.u) VLine(c, kSX, 0, kSY);
  if (a.d) VLine(c, kSX, kSY, kGlyphH - 1);
  if (a.l) HLine(c, kSY, 0, kSX);
  if (a.r) HLine(c, kSY, kSX, kGlyphW - 1);
}

// The shapes drawn on the grid; false for codes the font draws.
bool GridGlyph(int code, Cell& c) {
  auto each = [&](auto on) {
    for (int y = 0; y < kGlyphH; ++y)
      for (int x = 0; x < kGlyphW; ++x) c[y][x] = on(x, y);
  };
  switch (code) {
    case 0xB0: each([](int x, int y) { return x % 4 == (y % 2) * 2; }); return true;
    case 0xB1: each([](int x, int y) { return (x + y) % 2 == 0; }); return true;
    case 0xB2: each([](int x, int y) { return x % 4 != (y % 2) * 2; }); return true;
    case 0xDB: each([](int, int) { return true; }); return true;
    case 0xDC: each([](int, int y) { return y >= kGlyphH / 2; }); return true;
    case 0xDD: each([](int x, int) { return x < kGlyphW / 2; }); return true;
    case 0xDE: each([](int x, int) { return x >= kGlyphW / 2; }); return true;
    case 0xDF: each([](int, int y) { return y < kGlyphH / 2; }); return true;
    case 0xFE: each([](int x, int y) { return x >= 1 && x <= 6 && y >= 5 && y <= 10; }); return true;
    case 0x08: each([](int x, int y) { return !(x >= 2 && x <= 5 && y >= 6 && y <= 9); }); return true;  // inverse bullet
    case 0x0A: each([](int x, int y) {  // inverse ring
      const float dx = float(x) - 3.5f, dy = float(y) - 7.5f, d2 = dx * dx + dy * dy;
      return !(d2 >= 2.5f * 2.5f && d2 <= 3.9f * 3.9f) || (x >= 3 && x <= 4 && y >= 7 && y <= 8);
    }); return true;
  }
  if (code >= 0xB3 && code <= 0xDA) {
    BoxDrawing(c, kBox[code - 0xB3]);
    return true;
  }
  return false;
}

// A TTF glyph, hinted and rendered to whole pixels as a text mode shows it, with its baseline on row 12 of the cell and centred across it; what overhangs the cell is cut.
void FontGlyph(TTF_Font* font, char32_t ch, Image& atlas, int left, int top) {
  if (ch == 0 || ch == 0x20 || ch == 0xA0) return;
  if (!TTF_GlyphIsProvided32(font, Uint32(ch))) {
    std::fprintf(stderr, "assetgen: the text-mode font has no U+%04X\n", unsigned(ch));
    return;
  }
  SDL_Surface* rendered = TTF_RenderGlyph32_Solid(font, Uint32(ch), SDL_Color{255, 255, 255, 255});
  SDL_Surface* s = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(rendered);
  if (!s) return;
  const int ox = (kGlyphW - s->w) / 2, oy = 12 - TTF_FontAscent(font);
  unsigned char mask[kGlyphH][kGlyphW] = {};
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const int cx = x + ox, cy = y + oy;
      if (cx < 0 || cy < 0 || cx >= kGlyphW || cy >= kGlyphH) continue;
      mask[cy][cx] = static_cast<unsigned char*>(s->pixels)[y * s->pitch + x * 4 + 3];
    }
  SDL_FreeSurface(s);
  atlas.FillMask(&mask[0][0], kGlyphW, kGlyphH, left, top, {1, 1, 1, 1});
}

}  // namespace

char32_t Cp437ToUnicode(int code) {
  if (code < 0 || code > 255) return 0;
  if (code < 32) return kLow[code];
  if (code == 127) return 0x2302;
  if (code >= 128) return kHigh[code - 128];
  return char32_t(code);
}

bool DrawFontAtlas(const std::string& monoFontFile, Image& atlas) {
  std::lock_guard<std::mutex> hold(TextLock());
  // 13 pixels per em gives DejaVu Sans Mono an advance of exactly 8 pixels.
  TTF_Font* font = TTF_OpenFont(monoFontFile.c_str(), 13);
  if (!font) {
    std::fprintf(stderr, "assetgen: cannot open '%s': %s\n", monoFontFile.c_str(), TTF_GetError());
    return false;
  }
  TTF_SetFontHinting(font, TTF_HINTING_MONO);
  for (int code = 0; code < 256; ++code) {
    Cell cell{};
    if (GridGlyph(code, cell)) {
      unsigned char mask[kGlyphH][kGlyphW];
      for (int y = 0; y < kGlyphH; ++y)
        for (int x = 0; x < kGlyphW; ++x) mask[y][x] = cell[y][x] ? 255 : 0;
      atlas.FillMask(&mask[0][0], kGlyphW, kGlyphH, GlyphLeft(code), GlyphTop(code), {1, 1, 1, 1});
    } else {
      FontGlyph(font, Cp437ToUnicode(code), atlas, GlyphLeft(code), GlyphTop(code));
    }
  }
  TTF_CloseFont(font);
  return true;
}

}  // namespace qb::assetgen
