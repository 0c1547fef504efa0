// TextModeSurface.cpp -- the two grid meshes over the font atlas, their refresh from the cell data, and the
// hand-over of text frames from the tiled surface.
#include "presentation/TextModeSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "presentation/PresentationSurface1.h"

namespace qb {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

namespace {

// The one text surface in use, with the record it shows; cleared when the surface is destroyed.
TextModeSurface* g_live = nullptr;
const bool registered = platform::RegisterStaticReset([] { g_live = nullptr; });

// Font atlas: 256 glyphs of 8 × 16 pixels in rows of 24 on a 10 × 18 pitch with a 10-pixel margin, in a
// 256 × 256 image whose v counts up from its bottom edge.
constexpr float kGlyphW = 8.0f / 256, kGlyphH = 16.0f / 256;

Vector2 GlyphTopLeft(uint8_t code) {
  return {(10.0f * static_cast<float>(code % 24) + 10) / 256, (246.0f - 18.0f * static_cast<float>(code / 24)) / 256};
}

// c drawn over base by c's alpha, as the renderer's alpha blending would.
platform::Color32 Over(platform::Color32 c, platform::Color32 base) {
  using platform::ByteProduct;
  const auto keep = static_cast<uint8_t>(255 - c.a);
  return {static_cast<uint8_t>(ByteProduct(c.r, c.a) + ByteProduct(base.r, keep)),
          static_cast<uint8_t>(ByteProduct(c.g, c.a) + ByteProduct(base.g, keep)),
          static_cast<uint8_t>(ByteProduct(c.b, c.a) + ByteProduct(base.b, keep)),
          static_cast<uint8_t>(c.a + ByteProduct(base.a, keep))};
}

// The atlas texel at (x, y), clamped to its edges as sampling is.
platform::Color32 AtlasTexel(const platform::Texture2D& atlas, int x, int y) {
  x = std::clamp(x, 0, atlas.width() - 1);
  y = std::clamp(y, 0, atlas.height() - 1);
  return atlas.data()[static_cast<size_t>(y) * static_cast<size_t>(atlas.width()) + static_cast<size_t>(x)];
}

// The quad the baked picture is shown on: the grid's outer corners, uv (0, 0) at the bottom-left.
std::shared_ptr<platform::Mesh> CoverQuad(const platform::Mesh& grid, int across, int down) {
  auto quad = std::make_shared<platform::Mesh>();
  const Vector3 tl = grid.vertices[0];
  const Vector3 br = grid.vertices[static_cast<size_t>(4 * (across * down - 1) + 3)];
  quad->vertices = {{tl.x, br.y, 0}, {br.x, br.y, 0}, {tl.x, tl.y, 0}, {br.x, tl.y, 0}};
  quad->triangles = {0, 2, 1, 2, 3, 1};
  quad->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  quad->colors.assign(4, Color::White());
  return quad;
}

// Cell k's colour in layer g: its first vertex's colour times the material's tint.
Color CellColour(const GridMesh& g, size_t k) {
  const Color v = 4 * k < g.mesh->colors.size() ? g.mesh->colors[4 * k] : Color::White();
  return g.material ? v * g.material->color : v;
}

// Writes cell k's texels: the atlas box at glyph (or the plain tint) tinted, over base when under is set. Texels
// of the atlas that are fully transparent or plain white (nearly all of them) skip the arithmetic.
void BakeCell(platform::Color32* cell, int pitch, int cw, int ch, const platform::Texture2D* atlas, int ax, int ay,
              platform::Color32 tint, const platform::Color32* base) {
  const platform::Color32 full = base ? Over(tint, *base) : tint;
  const platform::Color32 empty = base ? *base : platform::Color32{0, 0, 0, 0};
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      platform::Color32& out = cell[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)];
      if (!atlas) {
        out = full;
        continue;
      }
      const platform::Color32 t = AtlasTexel(*atlas, ax + x, ay + y);
      if (t.a == 0)
        out = empty;
      else if (t == platform::Color32{255, 255, 255, 255})
        out = full;
      else
        out = base ? Over(t * tint, *base) : t * tint;
    }
}

}  // namespace

void GridMesh::MarkCellChanged(size_t k) {
  if (k < marked_.size()) marked_[k] = true;
  anyMarked_ = true;
}

void GridMesh::LateUpdate() { BakeIfChanged(); }

void GridMesh::BakeIfChanged() {
  if (anyMarked_ && renderer && renderer->isActiveAndEnabled()) Bake();
}

void GridMesh::Bake() {
  const size_t cells = static_cast<size_t>(across) * static_cast<size_t>(down);
  if (!mesh || !material || !renderer || cells == 0 || mesh->vertices.size() < 4 * cells) return;
  const bool textured = material->blend == platform::BlendMode::VertexColorTexture && material->mainTexture;
  const platform::Texture2D* atlas = textured ? material->mainTexture.get() : nullptr;
  const GridMesh* under = backdrop && backdrop->mesh && backdrop->mesh->colors.size() >= 4 * cells ? backdrop : nullptr;
  const bool hasUv = mesh->uv.size() >= 4 * cells;
  // A cell's texels: its glyph box's size in the atlas (from cell 0's coordinates), or one texel.
  int cw = 1, ch = 1;
  if (atlas && hasUv) {
    cw = std::max(1, static_cast<int>(std::lround((mesh->uv[1].x - mesh->uv[0].x) * static_cast<float>(atlas->width()))));
    ch = std::max(1, static_cast<int>(std::lround((mesh->uv[0].y - mesh->uv[2].y) * static_cast<float>(atlas->height()))));
  }
  bool all = marked_.size() != cells;
  if (!baked_ || baked_->width() != across * cw || baked_->height() != down * ch) {
    baked_ = std::make_shared<platform::Texture2D>(across * cw, down * ch);
    baked_->filterMode = platform::FilterMode::Point;
    renderer->mesh = CoverQuad(*mesh, across, down);
    renderer->material = material->Clone();
    renderer->material->color = Color::White();  // the tint is baked in
    all = true;
  }
  renderer->material->mainTexture = baked_;
  const int pitch = baked_->width();
  bool opaque = !atlas || under;  // a glyph layer without a backdrop is see-through around its strokes
  for (size_t k = 0; k < cells; ++k) {
    const platform::Color32 tint = platform::ToColor32(CellColour(*this, k));
    const platform::Color32 base = under ? platform::ToColor32(CellColour(*under, k)) : platform::Color32{0, 0, 0, 0};
    opaque = opaque && (under ? base.a : tint.a) == 255;
    // Only marked cells are written again; their pictures depend on nothing else.
    if (!all && !marked_[k]) continue;
    const int col = static_cast<int>(k % static_cast<size_t>(across)), row = static_cast<int>(k / static_cast<size_t>(across));
    // Texture row 0 is the picture's bottom, so the top grid row is the highest band of rows.
    platform::Color32* cell = baked_->data() + static_cast<size_t>((down - 1 - row) * ch) * static_cast<size_t>(pitch) +
                              static_cast<size_t>(col * cw);
    const Vector2 bottomLeft = hasUv ? mesh->uv[4 * k + 2] : Vector2{};
    const int ax = atlas ? static_cast<int>(std::lround(bottomLeft.x * static_cast<float>(atlas->width()))) : 0;
    const int ay = atlas ? static_cast<int>(std::lround(bottomLeft.y * static_cast<float>(atlas->height()))) : 0;
    BakeCell(cell, pitch, cw, ch, atlas, ax, ay, tint, under ? &base : nullptr);
  }
  renderer->material->blend = opaque ? platform::BlendMode::Opaque : platform::BlendMode::Alpha;
  baked_->Apply();
  marked_.assign(cells, false);
  anyMarked_ = false;
}

const std::array<Color, 16>& TextModeSurface::EGA_Colors() {
  static const std::array<Color, 16> colours = {{
      {0, 0, 0, 1}, {0, 0, 0.6f, 1}, {0, 0.6f, 0, 1}, {0, 0.6f, 0.6f, 1},
      {0.6f, 0, 0, 1}, {0.6f, 0, 0.6f, 1}, {0.6f, 0.6f, 0, 1}, {0.6f, 0.6f, 0.6f, 1},
      {0.3f, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 1, 1}, {0.3f, 1, 0.3f, 1}, {0.3f, 1, 1, 1},
      {1, 0.3f, 0.3f, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 1},
  }};
  return colours;
}

TextModeSurface* TextModeSurface::Create(std::shared_ptr<TextModeSurfaceInfo> info) {
  auto* object = platform::SceneObject::Create("TextModeSurface.Create();");
  auto* surface = object->AddComponent<TextModeSurface>();
  surface->tmsi = info ? std::move(info) : std::make_shared<TextModeSurfaceInfo>();
  surface->tmsi->across = kAcross;
  surface->tmsi->down = kDown;
  surface->tmsi->data.resize(kCells * 2);  // Refresh reads every cell
  surface->foreground_mf = surface->AddAMesh(surface->transform(), platform::Material::Load("TextMode/foreground_mtl"),
                                             {1, 0.92156863f, 0.015686275f, 1});
  surface->background_mf =
      surface->AddAMesh(surface->transform(), platform::Material::Load("TextMode/background_mtl"), Color::Black());
  surface->background_mf->transform().localPosition.z += 1;  // behind the glyphs, seen from the camera
  surface->foreground_mf->backdrop = surface->background_mf;
  return surface;
}

GridMesh* TextModeSurface::AddAMesh(platform::Transform& root, std::shared_ptr<platform::Material> material,
                                    Color colour) {
  auto* object = platform::SceneObject::Create("TextModeSurface.grid");
  object->transform().SetParent(&root, false);
  object->transform().localPosition = {0, 0, 0};
  auto mesh = std::make_shared<platform::Mesh>();
  const float W = tmsi->width, H = tmsi->height, cw = W / kAcross, ch = H / kDown;
  mesh->vertices.reserve(kCells * 4);
  mesh->triangles.reserve(kCells * 6);
  for (int r = 0; r < kDown; ++r)
    for (int c = 0; c < kAcross; ++c) {
      const int k = static_cast<int>(mesh->vertices.size());
      const Vector3 tl{W * static_cast<float>(c) / kAcross - W * 0.5f, H * 0.5f - H * static_cast<float>(r) / kDown, 0};
      mesh->vertices.insert(mesh->vertices.end(), {tl, tl + Vector3{cw, 0, 0}, tl + Vector3{0, -ch, 0}, tl + Vector3{cw, -ch, 0}});
      mesh->triangles.insert(mesh->triangles.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
    }
  // Normals are not kept: the renderer is unlit and every cell faces the camera.
  mesh->uv.assign(mesh->vertices.size(), Vector2{});
  mesh->colors.assign(mesh->vertices.size(), colour);

  auto* grid = object->AddComponent<GridMesh>();
  grid->mesh = mesh;
  grid->material = std::move(material);
  grid->across = kAcross;
  grid->down = kDown;
  grid->renderer = object->AddComponent<platform::MeshRenderer>();
  grid->Bake();
  return grid;
}

// Only cells whose character or attribute differ from what the meshes show are written and marked: in the glyph
// layer always (it is baked over the cell colours), in the cell layer when the cell colour changed. A screen that
// did not change (most steps of a text game) costs one comparison of its 4000 bytes.
void TextModeSurface::Refresh() {
  if (!foreground_mf || !background_mf) return;
  auto& uv = foreground_mf->mesh->uv;
  auto& fg = foreground_mf->mesh->colors;
  auto& bg = background_mf->mesh->colors;
  const auto& ega = EGA_Colors();
  const auto& data = tmsi->data;
  const bool all = shown_.size() != data.size();
  if (!all && std::memcmp(shown_.data(), data.data(), data.size()) == 0) return;
  for (size_t k = 0; k < kCells; ++k) {
    const uint8_t a = data[2 * k], t = data[2 * k + 1];
    if (!all && a == shown_[2 * k] && t == shown_[2 * k + 1]) continue;
    const Vector2 tl = GlyphTopLeft(a);
    uv[4 * k] = tl;
    uv[4 * k + 1] = {tl.x + kGlyphW, tl.y};
    uv[4 * k + 2] = {tl.x, tl.y - kGlyphH};
    uv[4 * k + 3] = {tl.x + kGlyphW, tl.y - kGlyphH};
    std::fill_n(fg.begin() + static_cast<long>(4 * k), 4, ega[t % 16]);
    foreground_mf->MarkCellChanged(k);
    if (all || t / 16 != shown_[2 * k + 1] / 16) {
      std::fill_n(bg.begin() + static_cast<long>(4 * k), 4, ega[t / 16]);
      background_mf->MarkCellChanged(k);
    }
  }
  shown_ = data;
  background_mf->BakeIfChanged();
  foreground_mf->BakeIfChanged();
}

void TextModeSurface::SetVisible(bool visible) {
  for (GridMesh* grid : {foreground_mf, background_mf})
    if (grid && grid->renderer) grid->renderer->SetEnabled(visible);
}

TextModeSurface* TextModeSurface::Live() { return g_live; }

void TextModeSurface::OnDestroy() {
  if (g_live == this) g_live = nullptr;
}

void TextModeSurface::HandOver(PresentationSurface1& surface, std::span<const uint8_t> frame, const Palette& palette,
                               bool playing) {
  if (!g_live) {
    auto info = std::make_shared<TextModeSurfaceInfo>();
    info->width = surface.PlaneWidth();
    info->height = info->width * 3 * 0.25f;  // a 4 : 3 text area as wide as the plane
    g_live = Create(std::move(info));
    g_live->transform().SetParent(&surface.transform(), false);
    g_live->transform().localPosition = {0, 0, 0};
    g_live->transform().localScale = {1, 1, 1};
  }
  if (!playing) {
    PictureFrameOutOfPlay(surface);
    surface.UpdateWithPixel8Data(frame, palette);
    return;
  }
  g_live->SetVisible(true);
  // A frame too short for all the cells fills what it holds; the remaining cells are blank.
  auto& data = g_live->tmsi->data;
  const size_t n = frame.size() > kDataOffset ? std::min(data.size(), frame.size() - kDataOffset) : 0;
  if (n > 0) std::memcpy(data.data(), frame.data() + kDataOffset, n);
  std::fill(data.begin() + static_cast<long>(n), data.end(), uint8_t{0});
  g_live->Refresh();
  surface.SetRenderersEnabled(false);
}

void TextModeSurface::PictureFrameOutOfPlay(PresentationSurface1& surface) {
  if (!g_live) return;  // no text shown yet: the tiles were never hidden
  g_live->SetVisible(false);
  surface.SetRenderersEnabled(true);
}

}  // namespace qb
