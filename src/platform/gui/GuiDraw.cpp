// GuiDraw.cpp -- draws the GUI list: 9-slice backgrounds, plain fallback frames, text and textures, each
// as quads mapped through the item's matrix and clipped to its scroll view.
#include "platform/gui/GuiDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/GuiText.h"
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

void Quad(SDL_Renderer* r, SDL_Texture* tex, const Matrix2D& m, const Rect& d, Tex tc, SDL_Color col) {
  if (d.width <= 0 || d.height <= 0) return;
  Vector2 p[4] = {m.Apply({d.x, d.y}), m.Apply({d.xMax(), d.y}), m.Apply({d.xMax(), d.yMax()}),
                  m.Apply({d.x, d.yMax()})};
  SDL_Vertex v[4] = {
      {{p[0].x, p[0].y}, col, {tc.u0, tc.tTop}},
      {{p[1].x, p[1].y}, col, {tc.u1, tc.tTop}},
      {{p[2].x, p[2].y}, col, {tc.u1, tc.tBottom}},
      {{p[3].x, p[3].y}, col, {tc.u0, tc.tBottom}},
  };
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, tex, v, 4, kIndices, 6);
}

// A plain filled rectangle. The software renderer fills rectangles far faster than it samples geometry,
// so only a rotated fill goes through untextured geometry.
void Fill(SDL_Renderer* r, const Matrix2D& m, const Rect& d, SDL_Color col) {
  if (d.width <= 0 || d.height <= 0) return;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
  if (Plain(m)) {
    Vector2 p = m.Apply({d.x, d.y});
    SDL_FRect f{p.x, p.y, d.width * m.a, d.height * m.d};
    SDL_RenderFillRectF(r, &f);
    return;
  }
  Quad(r, nullptr, m, d, {}, col);
}

SDL_Texture* Native(Texture2D& t, bool alphaBlend) {
  SDL_Texture* n = t.NativeTexture();
  if (!n) return nullptr;
  SDL_SetTextureBlendMode(n, alphaBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(n, t.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return n;
}

// The picture stretched over d with 3×3 cells whose corners keep their pixel size. Texture2D rows grow
// upward, so the picture's top border sits at t near 1.
void NineSlice(SDL_Renderer* r, Texture2D& pic, const Matrix2D& m, const Rect& d, RectOffset b, SDL_Color col) {
  SDL_Texture* tex = Native(pic, true);
  if (!tex) return;
  float w = static_cast<float>(pic.width()), h = static_cast<float>(pic.height());
  // Borders shrink together when the rectangle is smaller than they are.
  float sx = std::min(1.0f, d.width / std::max(1.0f, static_cast<float>(b.left + b.right)));
  float sy = std::min(1.0f, d.height / std::max(1.0f, static_cast<float>(b.top + b.bottom)));
  float xs[4] = {d.x, d.x + b.left * sx, d.xMax() - b.right * sx, d.xMax()};
  float ys[4] = {d.y, d.y + b.top * sy, d.yMax() - b.bottom * sy, d.yMax()};
  float us[4] = {0, b.left / w, 1 - b.right / w, 1};
  float ts[4] = {1, 1 - b.top / h, b.bottom / h, 0};
  for (int row = 0; row < 3; ++row) {
    for (int colNo = 0; colNo < 3; ++colNo) {
      Rect cell{xs[colNo], ys[row], xs[colNo + 1] - xs[colNo], ys[row + 1] - ys[row]};
      Quad(r, tex, m, cell, {us[colNo], us[colNo + 1], ts[row], ts[row + 1]}, col);
    }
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

void Text(SDL_Renderer* r, const Command& c, const std::string& text) {
  Rect content{c.local.x + c.padding.left, c.local.y + c.padding.top,
               c.local.width - c.padding.left - c.padding.right, c.local.height - c.padding.top - c.padding.bottom};
  int hAlign = static_cast<int>(c.alignment) % 3, vAlign = static_cast<int>(c.alignment) / 3;
  guitext::TextBlock& block = LayoutOf(c, text);
  SDL_Texture* tex = guitext::TextureFor(block, r);
  if (!tex) return;
  float w = static_cast<float>(block.width), h = static_cast<float>(block.height);
  float x = hAlign == 0 ? content.x : hAlign == 1 ? content.x + (content.width - w) * 0.5f : content.xMax() - w;
  float y = vAlign == 0 ? content.y : vAlign == 1 ? content.y + (content.height - h) * 0.5f : content.yMax() - h;
  // Whole pixels keep glyphs sharp when the matrix is plain.
  Quad(r, tex, c.matrix, {std::round(x), std::round(y), w, h}, {0, 1, 0, 1}, ToSdl(c.textColor * c.tint));
}

void Picture(SDL_Renderer* r, const Command& c) {
  SDL_Texture* tex = Native(*c.texture, c.alphaBlend);
  if (!tex) return;
  Color tint = c.look == Look::Active ? c.tint * Color{0.75f, 0.75f, 0.75f, 1} : c.tint;
  Quad(r, tex, c.matrix, c.local, {c.uv.x, c.uv.x + c.uv.width, c.uv.y + c.uv.height, c.uv.y}, ToSdl(tint));
}

void SetClip(SDL_Renderer* r, const Command& c) {
  if (!c.clipped) {
    SDL_RenderSetClipRect(r, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(c.clip.x)), y0 = static_cast<int>(std::floor(c.clip.y));
  int x1 = static_cast<int>(std::ceil(c.clip.xMax())), y1 = static_cast<int>(std::ceil(c.clip.yMax()));
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (rect.w == 0 || rect.h == 0) rect = {-1, -1, 1, 1};  // SDL reads an empty clip as no clip at all
  SDL_RenderSetClipRect(r, &rect);
}

}  // namespace

int WrapWidth(bool wordWrap, const RectOffset& padding, float rectWidth) {
  return wordWrap ? std::max(1, static_cast<int>(rectWidth) - padding.left - padding.right) : 0;
}

guitext::TextBlock& LayoutOf(const Command& c, std::string_view text) {
  return guitext::Layout(text, c.fontSize, WrapWidth(c.wordWrap, c.padding, c.local.width),
                         static_cast<int>(c.alignment) % 3);
}

void Execute(SDL_Renderer* renderer, const Command* commands, const GuiItem* items, const std::vector<int>& order) {
  for (int index : order) {
    const Command& c = commands[index];
    SetClip(renderer, c);
    if (c.texture) {
      Picture(renderer, c);
      continue;
    }
    if (c.background) {
      NineSlice(renderer, *c.background, c.matrix, c.local, c.border, ToSdl(c.tint));
    } else if (c.fallback == GuiFallbackFrame::Button) {
      FallbackFrame(renderer, c);
    }
    if (c.hasText) Text(renderer, c, items[index].text);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace qb::platform::Gui::draw
