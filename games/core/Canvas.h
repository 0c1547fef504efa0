// Canvas.h -- the 8-bit frame a game draws into: one palette index per pixel, row after row. Every
// drawing call clips to the canvas, so games may draw partly or wholly off screen.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace qb::games {

// A small picture of palette indices; kClear pixels are not drawn.
struct Sprite {
  static constexpr int kClear = -1;
  int width = 0, height = 0;
  std::vector<int> pixels;  // width * height entries, kClear or 0..255

  // Text art: one string per row, each character looked up in the legend; "." and any character
  // missing from the legend are clear. Rows shorter than the widest are padded with clear.
  static Sprite FromArt(std::initializer_list<std::string_view> rows,
                        std::initializer_list<std::pair<char, uint8_t>> legend);
  // A byte array of width * height indices; bytes equal to clearIndex are not drawn.
  static Sprite FromBytes(int width, int height, const uint8_t* bytes, int clearIndex = 0);
};

enum class Align { Left, Centre, Right };

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height) { Resize(width, height); }

  // Sizes outside 1..1024 are clamped; contents are cleared to 0.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint8_t* Data() { return pixels_.data(); }  // Width() * Height() bytes, valid until the next Resize
  const uint8_t* Data() const { return pixels_.data(); }
  size_t Size() const { return pixels_.size(); }

  void Clear(uint8_t colour);
  void Set(int x, int y, uint8_t colour);
  uint8_t Get(int x, int y) const;  // 0 outside the canvas

  void FillRect(int x, int y, int w, int h, uint8_t colour);
  void Rect(int x, int y, int w, int h, uint8_t colour);  // one-pixel outline
  void Line(int x0, int y0, int x1, int y1, uint8_t colour);
  void HLine(int x0, int x1, int y, uint8_t colour);
  void Circle(int cx, int cy, int r, uint8_t colour);
  void FillCircle(int cx, int cy, int r, uint8_t colour);

  // Draws the sprite with its top-left corner at (x, y); flipX mirrors it; scale >= 1 enlarges it.
  void Draw(const Sprite& sprite, int x, int y, bool flipX = false, int scale = 1);
  // Same, every drawn pixel in one colour (hit flashes, shadows).
  void DrawTinted(const Sprite& sprite, int x, int y, uint8_t colour, bool flipX = false);

  // Text in the 8 x 8 font at scale (1 = 6 pixels per character, 8 per line); "\n" starts a new line.
  // x is the left edge, the centre or the right edge of each line as align says. Returns the width.
  int Text(int x, int y, std::string_view text, uint8_t colour, int scale = 1, Align align = Align::Left);
  // Text with a one-pixel shadow below right, readable on any background.
  int TextShadow(int x, int y, std::string_view text, uint8_t colour, uint8_t shadow, int scale = 1,
                 Align align = Align::Left);
  // Text centred on the canvas width.
  int TextCentred(int y, std::string_view text, uint8_t colour, int scale = 1);
  static int TextWidth(std::string_view line, int scale = 1);  // of a single line

 private:
  int DrawLine(int x, int y, std::string_view line, uint8_t colour, int scale);

  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace qb::games
