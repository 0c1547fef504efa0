// Canvas.cpp -- clipped drawing into an 8-bit frame: shapes, sprites and the 8 x 8 font.
#include "core/Canvas.h"

#include <algorithm>
#include <cstdlib>

#include "core/Font.h"

namespace qb::games {

// Turns shapes, sprites and text into palette indices in one row-major pixel vector. The drawing
// calls end in Set or FillRect, which do the clipping, so the shape code above them passes its
// coordinates on unchecked. Sprites store int pixels because the clear mark, -1, must stay apart
// from the 256 drawable values. Text splits its input into lines and places each one, and DrawLine
// then plots the set bits of each glyph. A canvas that was never sized is 0 x 0 and ignores
// drawing until Resize.
Sprite Sprite::FromArt(std::initializer_list<std::string_view> rows,
                       std::initializer_list<std::pair<char, uint8_t>> legend) {
  Sprite s;
  s.height = static_cast<int>(rows.size());
  for (auto row : rows) s.width = std::max(s.width, static_cast<int>(row.size()));
  s.pixels.assign(static_cast<size_t>(s.width * s.height), kClear);
  int y = 0;
  for (auto row : rows) {
    for (size_t x = 0; x < row.size(); ++x) {
      // The scan does not stop at a match, so a character listed twice in the legend takes its
      // last colour.
      for (const auto& [key, colour] : legend)
        if (row[x] == key && key != '.') s.pixels[static_cast<size_t>(y * s.width) + x] = colour;
    }
    ++y;
  }
  return s;
}

Sprite Sprite::FromBytes(int width, int height, const uint8_t* bytes, int clearIndex) {
  Sprite s;
  // A bad size or null pointer gives an empty sprite, which draws nothing.
  if (width <= 0 || height <= 0 || !bytes) return s;
  s.width = width;
  s.height = height;
  s.pixels.resize(static_cast<size_t>(width * height));
  // The comparison is made as int, so a clearIndex outside 0..255, such as -1, leaves every pixel
  // drawn.
  for (size_t i = 0; i < s.pixels.size(); ++i) s.pixels[i] = bytes[i] == clearIndex ? kClear : bytes[i];
  return s;
}

void Canvas::Resize(int width, int height) {
  width_ = std::clamp(width, 1, 1024);
  height_ = std::clamp(height, 1, 1024);
  pixels_.assign(static_cast<size_t>(width_ * height_), 0);
}

void Canvas::Clear(uint8_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Canvas::Set(int x, int y, uint8_t colour) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y * width_ + x)] = colour;
}

uint8_t Canvas::Get(int x, int y) const {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) return pixels_[static_cast<size_t>(y * width_ + x)];
  return 0;
}

void Canvas::FillRect(int x, int y, int w, int h, uint8_t colour) {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // x1 and y1 are exclusive: x = -3 with w = 10 on a wide canvas fills columns 0 to 6.
  int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  for (int yy = y0; yy < y1; ++yy)
    std::fill_n(pixels_.begin() + yy * width_ + x0, std::max(0, x1 - x0), colour);
}

void Canvas::Rect(int x, int y, int w, int h, uint8_t colour) {
  // Without this test a zero width would still paint, because the side columns are always one
  // pixel wide.
  if (w <= 0 || h <= 0) return;
  FillRect(x, y, w, 1, colour);
  FillRect(x, y + h - 1, w, 1, colour);
  FillRect(x, y, 1, h, colour);
  FillRect(x + w - 1, y, 1, h, colour);
}

void Canvas::HLine(int x0, int x1, int y, uint8_t colour) {
  if (x1 < x0) std::swap(x0, x1);
  FillRect(x0, y, x1 - x0 + 1, 1, colour);
}

void Canvas::Line(int x0, int y0, int x1, int y1, uint8_t colour) {
  // Bresenham; the far end is clamped so a wild coordinate cannot spin the loop for long.
  auto clampFar = [](int v) { return std::clamp(v, -4096, 4096); };
  // Both ends are clamped, each axis on its own, so a line reaching past 4096 may change slope;
  // the loop plots at most 8193 points.
  x0 = clampFar(x0), y0 = clampFar(y0), x1 = clampFar(x1), y1 = clampFar(y1);
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Set(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    // Both tests must use the error from before either step, hence the copy. From (0,0) to (4,2)
    // the points are (0,0), (1,1), (2,1), (3,2), (4,2).
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Canvas::Circle(int cx, int cy, int r, uint8_t colour) {
  if (r < 0 || r > 2048) return;
  // Walks one eighth of the circle and mirrors it; err decides when x shrinks. For r = 2 it visits
  // (2,0) and (2,1), then stops; r = 0 plots just the centre.
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& p : pts) Set(cx + p[0], cy + p[1], colour);
    ++y;
    if (err < 0) err += 2 * y + 1;
    else --x, err += 2 * (y - x) + 1;
  }
}

void Canvas::FillCircle(int cx, int cy, int r, uint8_t colour) {
  if (r < 0 || r > 2048) return;
  for (int dy = -r; dy <= r; ++dy) {
    // Finds the widest half that still fits the radius on this row: r = 2 gives rows of 1, 3, 5, 3
    // and 1 pixels.
    int half = 0;
    while ((half + 1) * (half + 1) + dy * dy <= r * r) ++half;
    HLine(cx - half, cx + half, cy + dy, colour);
  }
}

void Canvas::Draw(const Sprite& sprite, int x, int y, bool flipX, int scale) {
  scale = std::clamp(scale, 1, 16);
  for (int sy = 0; sy < sprite.height; ++sy)
    for (int sx = 0; sx < sprite.width; ++sx) {
      // Flipping changes which column is read, not where it lands, so the sprite keeps its box.
      int v = sprite.pixels[static_cast<size_t>(sy * sprite.width + (flipX ? sprite.width - 1 - sx : sx))];
      if (v == Sprite::kClear) continue;
      if (scale == 1) Set(x + sx, y + sy, static_cast<uint8_t>(v));
      else FillRect(x + sx * scale, y + sy * scale, scale, scale, static_cast<uint8_t>(v));
    }
}

void Canvas::DrawTinted(const Sprite& sprite, int x, int y, uint8_t colour, bool flipX) {
  for (int sy = 0; sy < sprite.height; ++sy)
    for (int sx = 0; sx < sprite.width; ++sx) {
      int v = sprite.pixels[static_cast<size_t>(sy * sprite.width + (flipX ? sprite.width - 1 - sx : sx))];
      if (v != Sprite::kClear) Set(x + sx, y + sy, colour);
    }
}

int Canvas::TextWidth(std::string_view line, int scale) {
  if (line.empty()) return 0;
  // The last glyph's blank column is left out: two characters measure 2 * 6 - 1 = 11 pixels, or 22
  // at scale 2.
  return (static_cast<int>(line.size()) * kGlyphAdvance - 1) * std::clamp(scale, 1, 16);
}

// Expects one line without a newline and a scale already clamped, both of which Text provides.
int Canvas::DrawLine(int x, int y, std::string_view line, uint8_t colour, int scale) {
  for (char c : line) {
    const uint8_t* rows = GlyphRowsFor(c);
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col)
        if (rows[r] & (0x80 >> col)) {
          if (scale == 1) Set(x + col, y + r, colour);
          else FillRect(x + col * scale, y + r * scale, scale, scale, colour);
        }
    x += kGlyphAdvance * scale;
  }
  return TextWidth(line, scale);
}

int Canvas::Text(int x, int y, std::string_view text, uint8_t colour, int scale, Align align) {
  scale = std::clamp(scale, 1, 16);
  int widest = 0;
  // Runs at least once, so empty text returns 0, and a trailing newline adds one empty line.
  while (true) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    int w = TextWidth(line, scale);
    // Each line is aligned by its own width: 11 pixels centred on x = 80 start at 75.
    int left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
    DrawLine(left, y, line, colour, scale);
    widest = std::max(widest, w);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    y += kGlyphHeight * scale;
  }
  return widest;
}

int Canvas::TextShadow(int x, int y, std::string_view text, uint8_t colour, uint8_t shadow, int scale,
                       Align align) {
  // The shadow goes first so the text covers it; its offset stays one pixel at any scale.
  Text(x + 1, y + 1, text, shadow, scale, align);
  return Text(x, y, text, colour, scale, align);
}

int Canvas::TextCentred(int y, std::string_view text, uint8_t colour, int scale) {
  return Text(width_ / 2, y, text, colour, scale, Align::Centre);
}

}  // namespace qb::games
