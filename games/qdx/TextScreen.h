// TextScreen.h -- the 80 x 25 character screen QDX plays on: cells of a character and a colour
// attribute, the text frame the shell shows in text mode, and a small pixel picture of the same cells.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/Palette.h"

namespace qb::games::qdx {

constexpr int kCols = 80, kRows = 25;
constexpr std::string_view kTextHeader = "TextModeSurfaceAhead:";
constexpr size_t kCellsOffset = 22;  // the byte after the header is left unused
constexpr size_t kCellBytes = kCols * kRows * 2;
constexpr size_t kTextFrameBytes = kCellsOffset + kCellBytes;

// The sixteen text colours; an attribute is foreground | background << 4.
namespace ega {
constexpr uint8_t kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kOlive = 6,
                  kGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
                  kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15;
}
constexpr uint8_t Attr(uint8_t fg, uint8_t bg = ega::kBlack) {
  return static_cast<uint8_t>((fg & 15) | (bg & 15) << 4);
}

// Pixel size of one cell in the picture: 80 cells fill 320 pixels, 25 rows fill 250 of 256.
constexpr int kCellW = 4, kCellH = 10;

class TextScreen {
 public:
  TextScreen() { Clear(); }

  void Clear(uint8_t attr = Attr(ega::kGrey));
  void Put(int col, int row, char c, uint8_t attr);  // ignored outside the screen
  // Writes text from (col, row), clipped at the right edge; returns the column after it.
  int Print(int col, int row, std::string_view text, uint8_t attr);
  void Fill(int col, int row, int w, int h, char c, uint8_t attr);

  char CharAt(int col, int row) const;
  uint8_t AttrAt(int col, int row) const;
  const std::array<uint8_t, kCellBytes>& Cells() const { return cells_; }

  // Header and cells into the front of a frame buffer; false (frame untouched) when it is too small.
  bool WriteFrame(std::span<uint8_t> frame) const;

 private:
  std::array<uint8_t, kCellBytes> cells_{};
};

bool IsTextFrame(std::span<const uint8_t> frame);

// Draws kCellBytes of cells as a w x h picture of colour indices 0..15, kCellW x kCellH pixels a
// cell, centred; pixels outside the grid are black.
void RasterizeCells(std::span<const uint8_t> cells, uint8_t* pixels, int w, int h);

// The same picture straight into span x span RGBA8 pixels (only x < w, y < h), coloured by palette.
void RenderCellsRgba(std::span<const uint8_t> cells, const Palette& palette, int w, int h, uint8_t* rgba, int span);

// The game's palette: the sixteen text colours at 0..15, then the title screen's stone and fire ramps.
const Palette& QdxPalette();
namespace qpal {
constexpr uint8_t kStone = 32;  // 32..47: blue-grey stone, light to dark
constexpr uint8_t kFire = 48;   // 48..63: white-hot to deep red
constexpr uint8_t kWood = 64;   // 64..71: wood, light to dark
}  // namespace qpal

}  // namespace qb::games::qdx
