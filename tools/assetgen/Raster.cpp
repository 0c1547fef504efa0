// Raster.cpp -- coverage filling, source-over blending, SDL_ttf text and PNG writing for the asset tool.
#include "Raster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace qb::assetgen {
namespace {

// Turns shapes, text masks and other pictures into premultiplied float pixels and writes the
// result as PNG. Shapes are closures that return a signed distance, and the combinators near the
// end wrap other closures, so Fill evaluates a whole tree of them at each pixel centre. Blend does
// no bounds check; the methods that call it clip or loop within the picture. Text renders under a
// process-wide lock, copies the glyph alpha into a mask and blends that after the lock is
// released. Colour turns straight again in At, which Bytes reads and SavePng depends on.
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// Fonts stay open for the run; TTF_OpenFont is the slow part of drawing text. Threads draw different
// pictures at once, so the cache is per thread (SDL_ttf fonts are not safe to share).
TTF_Font* OpenFont(const std::string& file, int size) {
  thread_local std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>> fonts;
  auto key = std::make_pair(file, size);
  auto it = fonts.find(key);
  if (it == fonts.end()) {
    // A failed open is cached as null too, so the message appears once per thread for a file and
    // size, and later calls return null at once.
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) std::fprintf(stderr, "assetgen: cannot open font '%s': %s\n", file.c_str(), TTF_GetError());
    it = fonts.emplace(key, std::unique_ptr<TTF_Font, void (*)(TTF_Font*)>(font, [](TTF_Font* f) {
                 if (f) TTF_CloseFont(f);
               })).first;
  }
  return it->second.get();
}

}  // namespace

std::mutex& TextLock() {
  static std::mutex lock;
  return lock;
}

// Sizes below 1 become 1, so the buffer is never empty and Resized can divide by the width and
// height.
Image::Image(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(size_t(w_) * size_t(h_) * 4, 0.0f) {}

// Precondition: (x, y) lies inside the picture. White at coverage 0.5 over opaque black gives a =
// 0.5, so colour 0.5 and alpha 0.5 + 1 * 0.5 = 1.
void Image::Blend(int x, int y, Rgba c, float coverage) {
  const float a = c.a * coverage;
  if (a <= 0) return;
  float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
  const float keep = 1.0f - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Image::Fill(const Sdf& shape, Rgba colour) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float d = shape({float(x) + 0.5f, float(y) + 0.5f});
      // The edge ramp is one pixel wide: distance -0.5 or less covers fully, 0 covers half, and
      // 0.5 or more is skipped.
      if (d < 0.5f) Blend(x, y, colour, Clamp01(0.5f - d));
    }
}

void Image::FillAll(Rgba colour) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) Blend(x, y, colour, 1.0f);
}

void Image::FillRect(int x0, int y0, int w, int h, Rgba colour) {
  // Clipping both ends lets the rectangle hang over an edge: x0 = -3 with w = 10 fills columns 0
  // to 6.
  for (int y = std::max(0, y0); y < std::min(h_, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(w_, x0 + w); ++x) Blend(x, y, colour, 1.0f);
}

void Image::FillMask(const unsigned char* mask, int mw, int mh, int ox, int oy, Rgba colour) {
  for (int y = 0; y < mh; ++y)
    for (int x = 0; x < mw; ++x) {
      const int tx = ox + x, ty = oy + y;
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      Blend(tx, ty, colour, float(mask[y * mw + x]) / 255.0f);
    }
}

bool Image::Text(const std::string& fontFile, int pixelSize, const std::string& utf8, Vec centre, Rgba colour) {
  // Held from the font lookup to the freeing of the surface, because all of these steps go through
  // SDL_ttf or its output.
  std::unique_lock<std::mutex> hold(TextLock());
  TTF_Font* font = OpenFont(fontFile, pixelSize);
  if (!font) return false;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  // RGBA32 fixes the byte order in memory on any platform, so alpha is byte 3 below. A failed
  // render passes on as null and shares the error path of a failed conversion.
  SDL_Surface* s = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  SDL_FreeSurface(rendered);
  if (!s) {
    std::fprintf(stderr, "assetgen: cannot render '%s': %s\n", utf8.c_str(), TTF_GetError());
    return false;
  }
  // Centre the ink, not the line box: the line box carries the font's ascent and descent.
  std::vector<unsigned char> mask(size_t(s->w) * size_t(s->h));
  // The box starts inside out, so the first inked pixel sets all four sides and x1 stays -1 if
  // there is none.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      // Rows are stepped by pitch, since a surface row may be padded beyond w * 4 bytes.
      const unsigned char a = static_cast<unsigned char*>(s->pixels)[y * s->pitch + x * 4 + 3];
      mask[size_t(y) * size_t(s->w) + size_t(x)] = a;
      if (a) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  const int w = s->w, h = s->h;
  SDL_FreeSurface(s);
  hold.unlock();
  if (x1 < 0) return true;  // nothing inked (a space)
  // The +1 is there because x1 and y1 are inclusive. Ink in columns 2 to 5 spans 2 to 6, centre 4;
  // with centre.x = 10 the mask shifts by 6 and the ink lands on 8 to 11.
  const float cx = (float(x0) + float(x1) + 1) * 0.5f, cy = (float(y0) + float(y1) + 1) * 0.5f;
  FillMask(mask.data(), w, h, int(std::lround(centre.x - cx)), int(std::lround(centre.y - cy)), colour);
  return true;
}

void Image::Draw(const Image& other, int ox, int oy) {
  for (int y = 0; y < other.h_; ++y)
    for (int x = 0; x < other.w_; ++x) {
      const int tx = ox + x, ty = oy + y;
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      const float* s = &other.px_[(size_t(y) * size_t(other.w_) + size_t(x)) * 4];
      float* p = &px_[(size_t(ty) * size_t(w_) + size_t(tx)) * 4];
      // The source is already premultiplied, so its colour is added as it is; multiplying by its
      // alpha again would darken soft edges.
      const float keep = 1.0f - s[3];
      for (int i = 0; i < 4; ++i) p[i] = s[i] + p[i] * keep;
    }
}

Image Image::Resized(int width, int height) const {
  Image out(width, height);
  constexpr int kSub = 4;
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          // Each sub-sample reads the source pixel it falls in. Going from 100 to 50 wide, output
          // column 0 samples at 0.25, 0.75, 1.25 and 1.75, so columns 0 and 1 weigh the same. The
          // min guards against rounding past the last column.
          const int px = std::min(w_ - 1, int((float(x) + (float(sx) + 0.5f) / kSub) * float(w_) / float(out.w_)));
          const int py = std::min(h_ - 1, int((float(y) + (float(sy) + 0.5f) / kSub) * float(h_) / float(out.h_)));
          const float* p = &px_[(size_t(py) * size_t(w_) + size_t(px)) * 4];
          for (int i = 0; i < 4; ++i) sum[i] += p[i];
        }
      float* o = &out.px_[(size_t(y) * size_t(out.w_) + size_t(x)) * 4];
      for (int i = 0; i < 4; ++i) o[i] = sum[i] / (kSub * kSub);
    }
  return out;
}

Image Image::Rotated(float degrees) const {
  Image out(w_, h_);
  // The angle is negated because each output point looks up where it came from. For 90 degrees, a
  // point right of the centre reads from above it, so the top turns to the right.
  const float r = -degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
  const float cx = float(w_) / 2, cy = float(h_) / 2;
  constexpr int kSub = 4;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const float dx = float(x) + (float(sx) + 0.5f) / kSub - cx, dy = float(y) + (float(sy) + 0.5f) / kSub - cy;
          // Floor, not a plain cast, sends -0.5 to -1, which the next test rejects; a cast would
          // give column 0. Rejected samples still count in the division by 16, so the borders fade
          // to transparent.
          const int px = int(std::floor(cx + dx * cs - dy * sn)), py = int(std::floor(cy + dx * sn + dy * cs));
          if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
          const float* p = &px_[(size_t(py) * size_t(w_) + size_t(px)) * 4];
          for (int i = 0; i < 4; ++i) sum[i] += p[i];
        }
      float* o = &out.px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
      for (int i = 0; i < 4; ++i) o[i] = sum[i] / (kSub * kSub);
    }
  return out;
}

Rgba Image::At(int x, int y) const {
  const float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
  // Avoids dividing by zero alpha below.
  if (p[3] <= 0) return {0, 0, 0, 0};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<unsigned char> Image::Bytes() const {
  std::vector<unsigned char> out(size_t(w_) * size_t(h_) * 4);
  auto byte = [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255.0f)); };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Rgba c = At(x, y);
      unsigned char* o = &out[(size_t(y) * size_t(w_) + size_t(x)) * 4];
      // Alpha goes first because the colour lines test its rounded byte: an alpha of 0.001 rounds
      // to 0 and the colour is dropped.
      o[3] = byte(c.a);
      // Fully transparent pixels are stored as black so the bytes do not depend on blending leftovers.
      o[0] = o[3] ? byte(c.r) : 0;
      o[1] = o[3] ? byte(c.g) : 0;
      o[2] = o[3] ? byte(c.b) : 0;
    }
  return out;
}

bool Image::SavePng(const std::string& file) const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  std::vector<unsigned char> bytes = Bytes();
  // The surface borrows the memory of `bytes`, so the vector must live until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
  const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "assetgen: cannot write '%s': %s\n", file.c_str(), SDL_GetError());
  SDL_FreeSurface(s);
  return ok;
}

Sdf Circle(Vec c, float r) {
  return [=](Vec p) { return Length(p - c) - r; };
}

Sdf Ring(Vec c, float r, float halfWidth) {
  return [=](Vec p) { return std::fabs(Length(p - c) - r) - halfWidth; };
}

Sdf Box(Vec c, Vec half, float radius) {
  return [=](Vec p) {
    // Distances are taken to a box shrunk by the radius, which is then subtracted to round the
    // corners. With half.x = 10 and radius 2, a point 13 from the centre along x has qx = 5 and
    // ends at distance 3.
    const float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
    const float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf Capsule(Vec a, Vec b, float halfWidth) {
  return [=](Vec p) {
    const Vec pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    // h is the nearest position along the segment, clamped to its ends. When a equals b it is 0
    // and the shape is a circle.
    const float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h) - halfWidth;
  };
}

Sdf Polygon(std::vector<Vec> v) {
  return [v = std::move(v)](Vec p) {
    // Needs at least one point, and neighbouring points must differ, since the squared edge length
    // is a divisor. Distances stay squared until the final root.
    float d = Dot(p - v[0], p - v[0]);
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const Vec e = v[j] - v[i], w = p - v[i];
      const float t = Clamp01(Dot(w, e) / Dot(e, e));
      const Vec b = w - e * t;
      d = std::min(d, Dot(b, b));
      // Crossing count along +x decides inside-ness, so the winding does not matter.
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return inside ? -std::sqrt(d) : std::sqrt(d);
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](Vec p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  // Negating b swaps its inside and outside, so the max keeps points in a that are not in b.
  return [=](Vec p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  // Past a corner where two edges meet, the max can be less than the true distance, so Grow on
  // this result keeps such corners sharp.
  return [=](Vec p) { return std::max(a(p), b(p)); };
}
Sdf Grow(Sdf a, float by) {
  return [=](Vec p) { return a(p) - by; };
}
Sdf Outline(Sdf a, float halfWidth) {
  return [=](Vec p) { return std::fabs(a(p)) - halfWidth; };
}

Sdf Rotate(Sdf a, Vec c, float degrees) {
  // Sample the shape at the point rotated back (counter-clockwise on screen, y down).
  const float r = -degrees * 3.14159265f / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  return [=](Vec p) {
    const Vec d = p - c;
    return a({c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs});
  };
}

Sdf MirrorY(Sdf a, float height) {
  // Pixel centres map onto pixel centres: 0.5 goes to height - 0.5, so whole rows swap without
  // blurring.
  return [=](Vec p) { return a({p.x, height - p.y}); };
}

}  // namespace qb::assetgen
