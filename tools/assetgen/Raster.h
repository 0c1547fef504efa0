// Raster.h -- the asset tool's drawing surface: premultiplied float RGBA pictures filled from signed-distance
// shapes (anti-aliased by coverage = 0.5 - distance), glyph text through SDL_ttf, and PNG output.
// Used by the picture table, the font atlas and the contact sheet.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qb::assetgen {

struct Vec {
  float x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;  // straight (not premultiplied), 0..1
};
constexpr Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

// Signed distance in pixels from a point (pixel coordinates, y down) to a shape: negative inside.
using Sdf = std::function<float(Vec)>;

class Image {
 public:
  Image(int width, int height);  // fully transparent

  int width() const { return w_; }
  int height() const { return h_; }

  void Fill(const Sdf& shape, Rgba colour);  // source-over, every pixel sampled at its centre
  void FillAll(Rgba colour);
  void FillRect(int x, int y, int w, int h, Rgba colour);  // whole pixels, clipped
  // Blends an 8-bit coverage mask (row-major, mw × mh) at (x, y) in one colour.
  void FillMask(const unsigned char* mask, int mw, int mh, int x, int y, Rgba colour);
  // Draws UTF-8 text from a TTF file at a pixel size, its inked box centred on `centre`.
  bool Text(const std::string& fontFile, int pixelSize, const std::string& utf8, Vec centre, Rgba colour);
  void Draw(const Image& other, int x, int y);  // source-over, no scaling
  Image Resized(int width, int height) const;   // 4 x 4 samples per pixel: for previews, not for assets
  Image Rotated(float degreesClockwise) const;   // about the centre, same size; for previews

  Rgba At(int x, int y) const;  // straight alpha
  // 8-bit straight-alpha RGBA, row 0 at the top; what the PNG holds.
  std::vector<unsigned char> Bytes() const;
  bool SavePng(const std::string& file) const;  // creates the folders; false with a line on stderr on failure

 private:
  void Blend(int x, int y, Rgba colour, float coverage);

  int w_, h_;
  std::vector<float> px_;  // premultiplied r, g, b, a per pixel
};

// SDL_ttf shares one FreeType library between fonts, so text is drawn by one thread at a time.
std::mutex& TextLock();

// Shapes, in pixels.
Sdf Circle(Vec centre, float radius);
Sdf Ring(Vec centre, float radius, float halfWidth);  // a circle's outline, centred on the radius
Sdf Box(Vec centre, Vec halfSize, float cornerRadius = 0);
Sdf Capsule(Vec a, Vec b, float halfWidth);  // a thick segment with round ends
Sdf Polygon(std::vector<Vec> points);        // any simple polygon, either winding
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);  // a without b
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);      // positive grows the shape, negative shrinks it
Sdf Outline(Sdf a, float halfWidth);  // the band of the given half width along a's edge
Sdf Rotate(Sdf a, Vec centre, float degreesClockwise);
Sdf MirrorY(Sdf a, float height);  // upside down within a picture of that height

}  // namespace qb::assetgen
