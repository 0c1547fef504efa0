// GuiDraw.cpp -- draws the GUI list: 9-slice backgrounds, plain fallback frames, text and textures, each
// as quads mapped through the item's matrix and clipped to its scroll view.
#include "platform/gui/GuiDraw.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gui/GuiText.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Texture2D.h"

namespace qb::platform::Gui::draw {
namespace {

// Colours of the plain frame drawn while the skin's button pictures are missing: dark slate with a light rim.
constexpr Color kFrameRim{0.62f, 0.66f, 0.76f, 1};
constexpr Color kFrameRimActive{0.85f, 0.88f, 0.96f, 1};
constexpr Color kFrameFill{0.20f, 0.22f, 0.28f, 1};
constexpr Color kFrameFillHover{0.28f, 0.31f, 0.39f, 1};
constexpr Color kFrameFillActive{0.12f, 0.13f, 0.17f, 1};


SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Texture coordinates of a quad: u from left to right, t at its top and bottom edges (SDL's t: memory rows).
struct Tex {
  float u0 = 0, u1 = 1, tTop = 0, tBottom = 1;
};

bool Plain(const Matrix2D& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

// The corners p in the order top left, top right, bottom right, bottom left (on screen).
void QuadAt(SDL_Renderer* r, SDL_Texture* tex, const Vector2 (&p)[4], Tex tc, SDL_Color col) {
  SDL_Vertex v[4] = {
      {{p[0].x, p[0].y}, col, {tc.u0, tc.tTop}},
      {{p[1].x, p[1].y}, col, {tc.u1, tc.tTop}},
      {{p[2].x, p[2].y}, col, {tc.u1, tc.tBottom}},
      {{p[3].x, p[3].y}, col, {tc.u0, tc.tBottom}},
  };
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, tex, v, 4, kIndices, 6);
}

void Quad(SDL_Renderer* r, SDL_Texture* tex, const Matrix2D& m, const Rect& d, Tex tc, SDL_Color col) {
  if (d.width <= 0 || d.height <= 0) return;
  const Vector2 p[4] = {m.Apply({d.x, d.y}), m.Apply({d.xMax(), d.y}), m.Apply({d.xMax(), d.yMax()}),
                        m.Apply({d.x, d.yMax()})};
  QuadAt(r, tex, p, tc, col);
}

// A plain filled rectangle. The software renderer fills rectangles far faster than it samples geometry,
// so only a rotated fill goes through untextured geometry; an opaque fill is written without blending.
void Fill(SDL_Renderer* r, const Matrix2D& m, const Rect& d, SDL_Color col) {
  if (d.width <= 0 || d.height <= 0) return;
  SDL_SetRenderDrawBlendMode(r, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
  if (Plain(m)) {
    Vector2 p = m.Apply({d.x, d.y});
    SDL_FRect f{p.x, p.y, d.width * m.a, d.height * m.d};
    SDL_RenderFillRectF(r, &f);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  Quad(r, nullptr, m, d, {}, col);
}

/*
 * An unblended picture overwrites every pixel where it lands, so a fill drawn just before it (a game picture's
 * border) need not paint there. Keep is the part of the fill the picture surely paints: kUnder whole pixels in from
 * each edge of the picture, whichever way its copy is rounded, within the fill as the software renderer cuts a
 * filled rectangle to whole pixels (corner and size each). Null when next is no such picture over the fill.
 */
constexpr int kUnder = 3;

struct FillArea {
  SDL_Rect area, keep;
};

std::optional<FillArea> PaintedOverByNext(const Command& fill, const Rect& d, const Command* next) {
  if (!next || !next->texture || next->alphaBlend || !Plain(next->matrix) || !Plain(fill.matrix) ||
      next->clipped != fill.clipped)
    return std::nullopt;
  if (fill.clipped && (fill.clip.x != next->clip.x || fill.clip.y != next->clip.y ||
                       fill.clip.width != next->clip.width || fill.clip.height != next->clip.height))
    return std::nullopt;
  const Vector2 at = fill.matrix.Apply({d.x, d.y});
  const SDL_Rect area{static_cast<int>(at.x), static_cast<int>(at.y),
                      std::max(1, static_cast<int>(d.width * fill.matrix.a)),
                      std::max(1, static_cast<int>(d.height * fill.matrix.d))};
  const Vector2 p = next->matrix.Apply({next->local.x, next->local.y});
  const int x0 = static_cast<int>(std::ceil(p.x)) + kUnder, y0 = static_cast<int>(std::ceil(p.y)) + kUnder;
  const int x1 = static_cast<int>(std::floor(p.x + next->local.width * next->matrix.a)) - kUnder;
  const int y1 = static_cast<int>(std::floor(p.y + next->local.height * next->matrix.d)) - kUnder;
  const SDL_Rect painted{x0, y0, x1 - x0, y1 - y0};
  SDL_Rect keep;
  if (painted.w <= 0 || painted.h <= 0 || !SDL_IntersectRect(&area, &painted, &keep)) return std::nullopt;
  return FillArea{area, keep};
}

SDL_Texture* Prepared(SDL_Texture* n, FilterMode filter, bool alphaBlend) {
  if (!n) return nullptr;
  SDL_SetTextureBlendMode(n, alphaBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(n, filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return n;
}

SDL_Texture* Native(Texture2D& t, bool alphaBlend) { return Prepared(t.NativeTexture(), t.filterMode, alphaBlend); }

// A matrix that only turns, scales evenly and moves (no shear, no mirror): its turn, clockwise, and scale.
bool Similarity(const Matrix2D& m, float& degreesClockwise, float& scale) {
  scale = std::hypot(m.a, m.b);
  const float tolerance = 1e-4f * scale;
  if (scale <= 0 || std::fabs(m.c + m.b) > tolerance || std::fabs(m.d - m.a) > tolerance) return false;
  degreesClockwise = std::atan2(m.b, m.a) * 180.0f / 3.14159265358979f;
  return true;
}

// Where a copy lands: its size after the matrix, its turn, its centre and (unturned) top-left corner.
struct Placement {
  float w = 0, h = 0, degrees = 0;
  Vector2 corner, centre;
};

// The placement of d under m when a copy can draw it: a plain move and scale, or an even turn and scale.
std::optional<Placement> Place(const Matrix2D& m, const Rect& d) {
  Placement p;
  float scale = 1;
  if (Plain(m)) {
    p.w = d.width * m.a;
    p.h = d.height * m.d;
  } else if (Similarity(m, p.degrees, scale)) {
    p.w = d.width * scale;
    p.h = d.height * scale;
  } else {
    return std::nullopt;
  }
  p.centre = m.Apply(d.center());
  p.corner = {p.centre.x - p.w / 2, p.centre.y - p.h / 2};
  return p;
}

// The source rectangle in whole pixels (coordinates rounded to the nearest); empty when it has no area.
SDL_Rect SourceRect(int w, int h, float u0, float u1, float top, float bottom) {
  const int x0 = static_cast<int>(std::lround(u0 * w)), x1 = static_cast<int>(std::lround(u1 * w));
  const int y0 = static_cast<int>(std::lround(top * h)), y1 = static_cast<int>(std::lround(bottom * h));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void CopyPlaced(SDL_Renderer* r, SDL_Texture* n, const SDL_Rect& src, const Placement& p) {
  if (p.degrees == 0) {
    const SDL_FRect dst{p.corner.x, p.corner.y, p.w, p.h};
    SDL_RenderCopyF(r, n, &src, &dst);
  } else {
    const SDL_FRect dst{p.centre.x - p.w / 2, p.centre.y - p.h / 2, p.w, p.h};
    SDL_RenderCopyExF(r, n, &src, &dst, p.degrees, nullptr, SDL_FLIP_NONE);
  }
}

/*
 * A quad drawn as a copy of the source rectangle when the matrix allows one: the software renderer blits,
 * stretches and turns rectangles many times faster than it samples geometry. The texture's colour and
 * alpha modulation carry the tint for the copy and go back to white after it, as geometry brings its own
 * colours. False when only geometry can draw the quad.
 */
bool Copy(SDL_Renderer* r, SDL_Texture* n, int w, int h, const Matrix2D& m, const Rect& d, float top, float bottom,
          float u0, float u1, SDL_Color col) {
  const std::optional<Placement> p = Place(m, d);
  if (!p) return false;
  const SDL_Rect src = SourceRect(w, h, u0, u1, top, bottom);
  if (src.w == 0 || src.h == 0 || p->w <= 0 || p->h <= 0) return true;
  SDL_SetTextureColorMod(n, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(n, col.a);
  CopyPlaced(r, n, src, *p);
  SDL_SetTextureColorMod(n, 255, 255, 255);
  SDL_SetTextureAlphaMod(n, 255);
  return true;
}

/*
 * Stretching or turning with blending is the software renderer's slow case: its generic per-pixel path on
 * every draw. So is a smooth (bilinear) stretch onto a screen of another pixel format, which also makes and
 * frees temporary surfaces each time. So such a picture is rendered once as it will appear (size, turn, tint)
 * into a texture the picture keeps (Texture2D::shaped, one per way it is drawn), and the draws that follow copy
 * that pixel for pixel. A copy is made again when the picture changes (Apply); past kMaxShapedCopies ways, the
 * one drawn longest ago makes room. source gives the picture to render from, asked for only when a copy is made.
 * Returns the copy, or null.
 */
constexpr size_t kMaxShapedCopies = 32;

bool SameWay(const Texture2D::ShapedCopy& a, const Texture2D::ShapedCopy& b) {
  return a.width == b.width && a.height == b.height && a.drawnW == b.drawnW && a.drawnH == b.drawnH &&
         a.degrees == b.degrees && a.tint == b.tint && a.flipped == b.flipped && a.sourceX == b.sourceX &&
         a.sourceY == b.sourceY && a.sourceW == b.sourceW && a.sourceH == b.sourceH && a.nineSliced == b.nineSliced &&
         std::equal(std::begin(a.cuts), std::end(a.cuts), std::begin(b.cuts));
}

// The kept copy drawn the way want describes, else a place for it: a new one, or the one drawn longest ago.
Texture2D::ShapedCopy& ShapedSlot(std::vector<Texture2D::ShapedCopy>& copies, const Texture2D::ShapedCopy& want) {
  for (Texture2D::ShapedCopy& c : copies)
    if (SameWay(c, want)) return c;
  if (copies.size() < kMaxShapedCopies) {
    if (copies.empty()) copies.reserve(4);
    return copies.emplace_back();
  }
  return *std::min_element(copies.begin(), copies.end(),
                           [](const auto& a, const auto& b) { return a.lastUsed < b.lastUsed; });
}

// The kept copy among copies (uses counts their draws) made the way want describes: found as it is, else filled
// anew. source gives the texture it is made from (asked for only then), and draw(source) renders into the copy,
// cleared to transparent (but for painted, which draw surely paints all of), with the draw colour unblended.
// Returns the copy, or null.
template <class Source, class Draw>
SDL_Texture* KeptCopy(SDL_Renderer* r, std::vector<Texture2D::ShapedCopy>& copies, uint64_t& uses,
                      const Texture2D::ShapedCopy& want, Source&& source, Draw&& draw,
                      const std::optional<SDL_Rect>& painted) {
  Texture2D::ShapedCopy& c = ShapedSlot(copies, want);
  c.lastUsed = ++uses;
  if (c.texture && c.generation != RenderContext::Generation()) c.texture = nullptr;  // freed with its renderer
  if (c.texture && !c.stale && SameWay(c, want)) return c.texture;
  SDL_Texture* from = source();
  if (!from) return nullptr;
  if (c.texture && (c.width != want.width || c.height != want.height)) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
  }
  if (!c.texture) {
    Uint32 format = SDL_PIXELFORMAT_RGBA32;  // from's: a copy between formats makes temporary surfaces
    SDL_QueryTexture(from, &format, nullptr, nullptr, nullptr);
    c.texture = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, want.width, want.height);
    if (!c.texture) return nullptr;
    c.generation = RenderContext::Generation();
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, c.texture) != 0) return nullptr;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  if (painted)
    RenderContext::FillAround(r, {0, 0, want.width, want.height}, *painted);
  else
    SDL_RenderClear(r);
  draw(from);
  SDL_SetRenderTarget(r, previous);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  SDL_Texture* made = c.texture;
  const unsigned long long generation = c.generation;
  c = want;
  c.texture = made, c.generation = generation, c.stale = false, c.lastUsed = uses;
  return c.texture;
}

// Where an unblended copy placed at p surely writes every pixel of a copy's texture: a whole pixel in from each edge
// of where it lands, whichever way SDL rounds them; null for a turned copy, which leaves corners.
std::optional<SDL_Rect> CopyPaints(const Placement& p) {
  const int x0 = static_cast<int>(std::ceil(p.corner.x)) + 1, y0 = static_cast<int>(std::ceil(p.corner.y)) + 1;
  const int x1 = static_cast<int>(std::floor(p.corner.x + p.w)) - 1;
  const int y1 = static_cast<int>(std::floor(p.corner.y + p.h)) - 1;
  if (p.degrees != 0 || x1 <= x0 || y1 <= y0) return std::nullopt;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

template <class Source>
SDL_Texture* Shaped(SDL_Renderer* r, Texture2D& t, Source&& source, const SDL_Rect& src, const Placement& p,
                    Color32 tint, bool flipped, int& w, int& h) {
  const float radians = p.degrees * 3.14159265358979f / 180.0f;
  w = static_cast<int>(std::ceil(std::fabs(p.w * std::cos(radians)) + std::fabs(p.h * std::sin(radians)) - 0.01f));
  h = static_cast<int>(std::ceil(std::fabs(p.w * std::sin(radians)) + std::fabs(p.h * std::cos(radians)) - 0.01f));
  if (w <= 0 || h <= 0) return nullptr;
  Texture2D::ShapedCopy want;
  want.width = w, want.height = h, want.drawnW = p.w, want.drawnH = p.h, want.degrees = p.degrees;
  want.tint = tint, want.flipped = flipped;
  want.sourceX = src.x, want.sourceY = src.y, want.sourceW = src.w, want.sourceH = src.h;
  Placement inside = p;
  inside.centre = {w / 2.0f, h / 2.0f};
  inside.corner = {inside.centre.x - p.w / 2, inside.centre.y - p.h / 2};
  return KeptCopy(
      r, t.shaped, t.shapedUses, want, source,
      [&](SDL_Texture* from) {
        SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);  // alpha is copied, not blended, into the copy
        CopyPlaced(r, from, src, inside);
      },
      CopyPaints(inside));
}

// A picture drawn as a copy when it can be: texture coordinates that run left to right and a matrix Copy
// takes. Rows that run upward (a loaded image shown upright) come from the texture's flipped copy, as SDL's
// software copy-with-flip is slow; a tint other than white from its tinted copy. False when only geometry
// can draw it.
bool CopyPicture(SDL_Renderer* r, Texture2D& t, bool alphaBlend, const Matrix2D& m, const Rect& d, Tex tc,
                 SDL_Color col) {
  const std::optional<Placement> p = Place(m, d);
  if (!p || tc.u0 >= tc.u1 || tc.tTop == tc.tBottom) return false;
  const bool upward = tc.tTop > tc.tBottom;
  const Color32 tint{col.r, col.g, col.b, col.a};
  const bool white = tint == Color32{255, 255, 255, 255};
  auto source = [&] {
    SDL_Texture* native = white ? (upward ? t.NativeTextureFlipped() : t.NativeTexture()) : t.NativeTinted(tint, upward);
    return Prepared(native, t.filterMode, alphaBlend);
  };
  const float top = upward ? 1 - tc.tTop : tc.tTop, bottom = upward ? 1 - tc.tBottom : tc.tBottom;
  const SDL_Rect src = SourceRect(t.width(), t.height(), tc.u0, tc.u1, top, bottom);
  if (src.w == 0 || src.h == 0 || p->w <= 0 || p->h <= 0) return true;
  const bool oneToOne = p->degrees == 0 && std::lround(p->w) == src.w && std::lround(p->h) == src.h;
  const bool smoothStretch = !oneToOne && p->degrees == 0 && t.filterMode == FilterMode::Bilinear;
  int w = 0, h = 0;
  if ((alphaBlend && !oneToOne) || smoothStretch) {
    if (SDL_Texture* shaped = Shaped(r, t, source, src, *p, tint, upward, w, h)) {
      const SDL_FRect dst{std::round(p->centre.x - w / 2.0f), std::round(p->centre.y - h / 2.0f), float(w), float(h)};
      SDL_SetTextureBlendMode(shaped, alphaBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderCopyF(r, shaped, nullptr, &dst);
      return true;
    }
  }
  if (SDL_Texture* n = source()) CopyPlaced(r, n, src, *p);  // Prepared again: Shaped may have left it unblended
  return true;
}

// A nine-sliced frame's 3×3 cells: the grid lines before the matrix (xs, ys) and in the picture (us, ts), and the
// grid points on screen. Texture2D rows grow upward, so the picture's top border sits at t near 1. Neighbouring
// cells share their corner points bit for bit (each grid point is mapped once, onto a whole pixel): the software
// renderer leaves a seam of unfilled pixels along an edge that falls between pixels.
struct NineGrid {
  float xs[4], ys[4], us[4], ts[4];
  Vector2 at[4][4];
};

NineGrid GridOf(const Texture2D& pic, const Matrix2D& m, const Rect& d, RectOffset b) {
  const float w = static_cast<float>(pic.width()), h = static_cast<float>(pic.height());
  // Borders shrink together when the rectangle is smaller than they are.
  const float sx = std::min(1.0f, d.width / std::max(1.0f, static_cast<float>(b.left + b.right)));
  const float sy = std::min(1.0f, d.height / std::max(1.0f, static_cast<float>(b.top + b.bottom)));
  NineGrid g{{d.x, d.x + b.left * sx, d.xMax() - b.right * sx, d.xMax()},
             {d.y, d.y + b.top * sy, d.yMax() - b.bottom * sy, d.yMax()},
             {0, b.left / w, 1 - b.right / w, 1},
             {1, 1 - b.top / h, b.bottom / h, 0},
             {}};
  for (int row = 0; row < 4; ++row)
    for (int colNo = 0; colNo < 4; ++colNo) {
      const Vector2 p = m.Apply({g.xs[colNo], g.ys[row]});
      g.at[row][colNo] = {std::round(p.x), std::round(p.y)};
    }
  return g;
}

// Under a plain matrix every cell is an upright rectangle: a copy of the picture's rows the right way up, which the
// software renderer blits without making the temporary surfaces its triangle sampling makes on each draw. Stretched
// cells and those at their own size, tinted frames and untinted ones, each come from a copy of their own, so that no
// copy switches its way of drawing from one frame to the next (see NativeTextureFlipped). The cells are moved by
// shift and blended, or written as they are. False when a copy of the picture is missing.
bool UprightCells(SDL_Renderer* r, Texture2D& pic, const NineGrid& g, SDL_Color col, bool blend, Vector2 shift) {
  const bool tinted = col.r != 255 || col.g != 255 || col.b != 255 || col.a != 255;
  SDL_Texture* upright[2] = {nullptr, nullptr};  // unstretched, stretched
  for (size_t stretched = 0; stretched < 2; ++stretched) {
    upright[stretched] = Prepared(pic.NativeTextureFlipped(stretched + (tinted ? 2 : 0)), pic.filterMode, blend);
    if (!upright[stretched]) return false;
    SDL_SetTextureColorMod(upright[stretched], col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(upright[stretched], col.a);
  }
  for (int row = 0; row < 3; ++row) {
    for (int colNo = 0; colNo < 3; ++colNo) {
      if (g.xs[colNo + 1] <= g.xs[colNo] || g.ys[row + 1] <= g.ys[row]) continue;
      const Vector2 p0 = g.at[row][colNo], p1 = g.at[row + 1][colNo + 1];
      const SDL_Rect src = SourceRect(pic.width(), pic.height(), g.us[colNo], g.us[colNo + 1], 1 - g.ts[row],
                                      1 - g.ts[row + 1]);
      const SDL_FRect dst{p0.x + shift.x, p0.y + shift.y, p1.x - p0.x, p1.y - p0.y};
      if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
      const bool stretched = std::lround(dst.w) != src.w || std::lround(dst.h) != src.h;
      SDL_RenderCopyF(r, upright[stretched], &src, &dst);
    }
  }
  return true;
}

// A frame under a matrix that scales (a pulse) has every cell stretched, with blending the software renderer's slow
// case, at a size that changes every frame. So its cells are rendered once per size and tint into a kept copy
// (Texture2D::shaped), which each draw copies pixel for pixel; a pulse takes few sizes (UIEffects steps its scale).
// False when no copy could be made.
bool WholeNineSlice(SDL_Renderer* r, Texture2D& pic, const NineGrid& g, RectOffset b, SDL_Color col) {
  const Vector2 corner = g.at[0][0];
  Texture2D::ShapedCopy want;
  want.nineSliced = true;
  want.width = static_cast<int>(g.at[3][3].x - corner.x), want.height = static_cast<int>(g.at[3][3].y - corner.y);
  if (want.width <= 0 || want.height <= 0) return false;
  want.cuts[0] = static_cast<int>(g.at[0][1].x - corner.x), want.cuts[1] = static_cast<int>(g.at[0][2].x - corner.x);
  want.cuts[2] = static_cast<int>(g.at[1][0].y - corner.y), want.cuts[3] = static_cast<int>(g.at[2][0].y - corner.y);
  want.sourceX = b.left, want.sourceY = b.top, want.sourceW = b.right, want.sourceH = b.bottom;
  want.tint = {col.r, col.g, col.b, col.a};
  bool drawn = true;
  SDL_Texture* whole =
      KeptCopy(r, pic.shaped, pic.shapedUses, want, [&] { return pic.NativeTextureFlipped(); },
               [&](SDL_Texture*) { drawn = UprightCells(r, pic, g, col, false, {-corner.x, -corner.y}); }, std::nullopt);
  if (!whole || !drawn) return false;
  const SDL_FRect dst{corner.x, corner.y, float(want.width), float(want.height)};
  SDL_RenderCopyF(r, whole, nullptr, &dst);
  return true;
}

// The picture stretched over d with 3×3 cells whose corners keep their pixel size.
void NineSlice(SDL_Renderer* r, Texture2D& pic, const Matrix2D& m, const Rect& d, RectOffset b, SDL_Color col) {
  const NineGrid g = GridOf(pic, m, d, b);
  if (Plain(m)) {
    if ((m.a != 1 || m.d != 1) && WholeNineSlice(r, pic, g, b, col)) return;
    UprightCells(r, pic, g, col, true, {0, 0});
    return;
  }
  SDL_Texture* tex = Native(pic, true);  // the cells are sampled triangles of it
  if (!tex) return;
  for (int row = 0; row < 3; ++row)
    for (int colNo = 0; colNo < 3; ++colNo) {
      if (g.xs[colNo + 1] <= g.xs[colNo] || g.ys[row + 1] <= g.ys[row]) continue;
      const Vector2 p[4] = {g.at[row][colNo], g.at[row][colNo + 1], g.at[row + 1][colNo + 1], g.at[row + 1][colNo]};
      QuadAt(r, tex, p, {g.us[colNo], g.us[colNo + 1], g.ts[row], g.ts[row + 1]}, col);
    }
}

void FallbackFrame(SDL_Renderer* r, const Command& c) {
  float rim = std::max(1.0f, std::round(std::min(c.local.width, c.local.height) * 0.06f));
  Color rimColor = c.look == Look::Active ? kFrameRimActive : kFrameRim;
  Color fill = c.look == Look::Active ? kFrameFillActive : c.look == Look::Hover ? kFrameFillHover : kFrameFill;
  const Rect& o = c.local;
  // The outer ring drawn one pixel in from each corner reads as slightly rounded at button sizes.
  Fill(r, c.matrix, {o.x + 1, o.y, o.width - 2, o.height}, ToSdl(rimColor * c.tint));
  Fill(r, c.matrix, {o.x, o.y + 1, 1, o.height - 2}, ToSdl(rimColor * c.tint));
  Fill(r, c.matrix, {o.xMax() - 1, o.y + 1, 1, o.height - 2}, ToSdl(rimColor * c.tint));
  Fill(r, c.matrix, {o.x + rim, o.y + rim, o.width - 2 * rim, o.height - 2 * rim},
       ToSdl(fill * c.tint));
}

// Where a laid-out text goes, before the matrix: aligned in the rectangle less its padding, on whole pixels, which
// keep glyphs sharp when the matrix is plain. It may stick out of the rectangle.
Rect TextPlace(const Command& c, const guitext::TextBlock& block) {
  Rect content{c.local.x + c.padding.left, c.local.y + c.padding.top,
               c.local.width - c.padding.left - c.padding.right, c.local.height - c.padding.top - c.padding.bottom};
  int hAlign = static_cast<int>(c.alignment) % 3, vAlign = static_cast<int>(c.alignment) / 3;
  float w = static_cast<float>(block.width), h = static_cast<float>(block.height);
  float x = hAlign == 0 ? content.x : hAlign == 1 ? content.x + (content.width - w) * 0.5f : content.xMax() - w;
  float y = vAlign == 0 ? content.y : vAlign == 1 ? content.y + (content.height - h) * 0.5f : content.yMax() - h;
  return {std::round(x), std::round(y), w, h};
}

// Upright text under a pulse's scale: stretched and tinted once per size and tint into a kept copy of the block
// (see WholeNineSlice), which each draw blits as it is. False when no copy could be made.
bool PulsingText(SDL_Renderer* r, guitext::TextBlock& block, const Placement& p, SDL_Color col) {
  Texture2D::ShapedCopy want;
  want.width = static_cast<int>(std::lround(p.w)), want.height = static_cast<int>(std::lround(p.h));
  if (want.width <= 0 || want.height <= 0) return false;
  want.tint = {col.r, col.g, col.b, col.a};
  SDL_Texture* copy = KeptCopy(r, block.shaped, block.shapedUses, want, [&] { return guitext::StretchingTexture(block, r); },
                               [&](SDL_Texture* from) {
                                 SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
                                 SDL_SetTextureColorMod(from, col.r, col.g, col.b);
                                 SDL_SetTextureAlphaMod(from, col.a);
                                 SDL_RenderCopy(r, from, nullptr, nullptr);
                                 SDL_SetTextureColorMod(from, 255, 255, 255);
                                 SDL_SetTextureAlphaMod(from, 255);
                                 SDL_SetTextureBlendMode(from, SDL_BLENDMODE_BLEND);
                               },
                               SDL_Rect{0, 0, want.width, want.height});  // copied over all of it
  if (!copy) return false;
  const SDL_FRect dst{std::round(p.corner.x), std::round(p.corner.y), float(want.width), float(want.height)};
  SDL_RenderCopyF(r, copy, nullptr, &dst);
  return true;
}

void Text(SDL_Renderer* r, const Command& c, const std::string& text) {
  guitext::TextBlock& block = LayoutOf(c, text);
  SDL_Texture* tex = guitext::TextureFor(block, r);
  if (!tex) return;
  const SDL_Color col = ToSdl(c.textColor * c.tint);
  const Rect at = TextPlace(c, block);
  // Stretched as SDL judges it: the drawn size cut to whole pixels differs from the text's.
  const std::optional<Placement> p = Place(c.matrix, at);
  if (p && (static_cast<int>(p->w) != block.width || static_cast<int>(p->h) != block.height)) {
    if (p->degrees == 0 && PulsingText(r, block, *p, col)) return;
    SDL_Texture* stretching = guitext::StretchingTexture(block, r);
    if (stretching && Copy(r, stretching, block.width, block.height, c.matrix, at, 0, 1, 0, 1, col)) return;
  }
  const bool white = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
  SDL_Texture* baked = white ? tex : guitext::TintedTexture(block, r, col.r, col.g, col.b, col.a);
  constexpr SDL_Color kWhite{255, 255, 255, 255};
  if (baked && Copy(r, baked, block.width, block.height, c.matrix, at, 0, 1, 0, 1, kWhite)) return;
  Quad(r, tex, c.matrix, at, {0, 1, 0, 1}, col);
}

// next: the command drawn right after this one, if any.
void Picture(SDL_Renderer* r, const Command& c, const Command* next) {
  Color tint = c.look == Look::Active ? c.tint * Color{0.75f, 0.75f, 0.75f, 1} : c.tint;
  if (const std::optional<Color32> same = c.texture->UniformColor(); same && Plain(c.matrix)) {
    Color colour = Color{same->r / 255.0f, same->g / 255.0f, same->b / 255.0f, same->a / 255.0f} * tint;
    if (!c.alphaBlend) colour.a = 1;  // drawn without blending: written as it is
    if (const std::optional<FillArea> under = PaintedOverByNext(c, c.local, next)) {
      const SDL_Color col = ToSdl(colour);
      SDL_SetRenderDrawBlendMode(r, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
      RenderContext::FillAround(r, under->area, under->keep);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      return;
    }
    Fill(r, c.matrix, c.local, ToSdl(colour));
    return;
  }
  const Tex tc{c.uv.x, c.uv.x + c.uv.width, c.uv.y + c.uv.height, c.uv.y};
  if (CopyPicture(r, *c.texture, c.alphaBlend, c.matrix, c.local, tc, ToSdl(tint))) return;
  SDL_Texture* tex = Native(*c.texture, c.alphaBlend);
  if (!tex) return;
  Quad(r, tex, c.matrix, c.local, tc, ToSdl(tint));
}

// The command's clip within the frame's (null: the whole screen).
void SetClip(SDL_Renderer* r, const Command& c, const SDL_Rect* frameClip) {
  if (!c.clipped) {
    SDL_RenderSetClipRect(r, frameClip);
    return;
  }
  int x0 = static_cast<int>(std::floor(c.clip.x)), y0 = static_cast<int>(std::floor(c.clip.y));
  int x1 = static_cast<int>(std::ceil(c.clip.xMax())), y1 = static_cast<int>(std::ceil(c.clip.yMax()));
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (frameClip && !SDL_IntersectRect(&rect, frameClip, &rect)) rect = {};
  if (rect.w == 0 || rect.h == 0) rect = {-1, -1, 1, 1};  // SDL reads an empty clip as no clip at all
  SDL_RenderSetClipRect(r, &rect);
}

// The screen box around r under m.
Rect MappedBox(const Matrix2D& m, const Rect& r) {
  const Vector2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.x, r.yMax()}),
                              m.Apply({r.xMax(), r.yMax()})};
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const Vector2& p : corners) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

int WrapWidth(bool wordWrap, const RectOffset& padding, float rectWidth) {
  return wordWrap ? std::max(1, static_cast<int>(rectWidth) - padding.left - padding.right) : 0;
}

guitext::TextBlock& LayoutOf(const Command& c, std::string_view text) {
  return guitext::Layout(text, c.fontSize, WrapWidth(c.wordWrap, c.padding, c.local.width),
                         static_cast<int>(c.alignment) % 3);
}

Rect ScreenBounds(const Command& c, const std::string& text) {
  Rect box = MappedBox(c.matrix, c.local);
  if (c.hasText) {
    const Rect place = MappedBox(c.matrix, TextPlace(c, LayoutOf(c, text)));
    const float x = std::min(box.x, place.x), y = std::min(box.y, place.y);
    box = {x, y, std::max(box.xMax(), place.xMax()) - x, std::max(box.yMax(), place.yMax()) - y};
  }
  if (c.clipped) {
    const float x = std::max(box.x, c.clip.x), y = std::max(box.y, c.clip.y);
    box = {x, y, std::max(0.0f, std::min(box.xMax(), c.clip.xMax()) - x), std::max(0.0f, std::min(box.yMax(), c.clip.yMax()) - y)};
  }
  return box;
}

// The alpha with which c paints every pixel of part in one colour, if it does: a plain, unturned uniform picture
// whose rectangle (within its clip) reaches a pixel past part on every side, so no rounding of its edges can leave
// one out.
std::optional<uint8_t> UniformAlphaOver(const Command& c, const SDL_Rect& part) {
  if (!c.texture || !Plain(c.matrix) || c.local.width <= 0 || c.local.height <= 0) return std::nullopt;
  const std::optional<Color32> same = c.texture->UniformColor();
  if (!same) return std::nullopt;
  const Vector2 p = c.matrix.Apply({c.local.x, c.local.y});
  Rect box{p.x, p.y, c.local.width * c.matrix.a, c.local.height * c.matrix.d};
  if (c.clipped) {
    const float x = std::max(box.x, c.clip.x), y = std::max(box.y, c.clip.y);
    box = {x, y, std::min(box.xMax(), c.clip.xMax()) - x, std::min(box.yMax(), c.clip.yMax()) - y};
  }
  if (box.x + 1 > part.x || box.y + 1 > part.y || box.xMax() - 1 < part.x + part.w || box.yMax() - 1 < part.y + part.h)
    return std::nullopt;
  return c.alphaBlend ? ToByte(same->a / 255.0f * c.tint.a) : uint8_t{255};
}

std::optional<size_t> TopmostCover(const Command* commands, const std::vector<int>& order, const SDL_Rect& part) {
  for (size_t i = order.size(); i-- > 0;)
    if (UniformAlphaOver(commands[order[i]], part) == 255) return i;
  return std::nullopt;
}

std::optional<size_t> TopmostVeil(const Command* commands, const std::vector<int>& order, const SDL_Rect& screen) {
  for (size_t i = order.size(); i-- > 0;)
    if (const std::optional<uint8_t> alpha = UniformAlphaOver(commands[order[i]], screen))
      return *alpha > 0 && *alpha < 255 ? std::optional<size_t>(i) : std::nullopt;
  return std::nullopt;
}

namespace {

// Whether bounds, a pixel wider on every side for the rounding of what is drawn in it, overlap part.
bool Reaches(const Rect& bounds, const SDL_Rect& part) {
  return bounds.x - 1 < part.x + part.w && part.x < bounds.xMax() + 1 && bounds.y - 1 < part.y + part.h &&
         part.y < bounds.yMax() + 1;
}

}  // namespace

void Execute(SDL_Renderer* renderer, const Command* commands, const GuiItem* items, const std::vector<int>& order,
             const SDL_Rect* frameClip, size_t from, size_t to) {
  // Inside a part, the draws under the topmost fill that paints all of it would only be painted over.
  // Those whose pixels all lie outside it are left out.
  const size_t first = std::max(from, frameClip ? TopmostCover(commands, order, *frameClip).value_or(0) : 0);
  const size_t end = std::min(to, order.size());
  for (size_t i = first; i < end; ++i) {
    const Command& c = commands[order[i]];
    if (frameClip && !Reaches(ScreenBounds(c, items[order[i]].text), *frameClip)) continue;
    SetClip(renderer, c, frameClip);
    if (c.texture) {
      Picture(renderer, c, i + 1 < end ? &commands[order[i + 1]] : nullptr);
      continue;
    }
    if (c.background) {
      NineSlice(renderer, *c.background, c.matrix, c.local, c.border, ToSdl(c.tint));
    } else if (c.fallback == GuiFallbackFrame::Button) {
      FallbackFrame(renderer, c);
    }
    if (c.hasText) Text(renderer, c, items[order[i]].text);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace qb::platform::Gui::draw
