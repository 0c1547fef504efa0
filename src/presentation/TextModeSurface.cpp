// TextModeSurface.cpp -- the two grid meshes over the font atlas, their refresh from the cell data, and the
// hand-over of text frames from the tiled surface.
#include "presentation/TextModeSurface.h"

#include <algorithm>
#include <cstring>

#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "play/STATE.h"
#include "presentation/PresentationSurface1.h"

namespace qb {

using platform::Color;
using platform::Vector2;
using platform::Vector3;

namespace {

// The one text surface in use, with the record it shows; cleared when the surface is destroyed.
TextModeSurface* g_live = nullptr;

// Font atlas: 256 glyphs of 8 × 16 pixels in rows of 24 on a 10 × 18 pitch with a 10-pixel margin, in a
// 256 × 256 image whose v counts up from its bottom edge.
constexpr float kGlyphW = 8.0f / 256, kGlyphH = 16.0f / 256;

Vector2 GlyphTopLeft(uint8_t code) {
  return {(10.0f * static_cast<float>(code % 24) + 10) / 256, (246.0f - 18.0f * static_cast<float>(code / 24)) / 256};
}

}  // namespace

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
  grid->renderer = object->AddComponent<platform::MeshRenderer>();
  grid->renderer->mesh = grid->mesh;
  grid->renderer->material = grid->material;
  return grid;
}

void TextModeSurface::Refresh() {
  if (!foreground_mf || !background_mf) return;
  auto& uv = foreground_mf->mesh->uv;
  auto& fg = foreground_mf->mesh->colors;
  auto& bg = background_mf->mesh->colors;
  const auto& ega = EGA_Colors();
  const auto& data = tmsi->data;
  for (size_t k = 0; k < kCells; ++k) {
    const uint8_t a = data[2 * k], t = data[2 * k + 1];
    const Vector2 tl = GlyphTopLeft(a);
    uv[4 * k] = tl;
    uv[4 * k + 1] = {tl.x + kGlyphW, tl.y};
    uv[4 * k + 2] = {tl.x, tl.y - kGlyphH};
    uv[4 * k + 3] = {tl.x + kGlyphW, tl.y - kGlyphH};
    std::fill_n(fg.begin() + static_cast<long>(4 * k), 4, ega[t % 16]);
    std::fill_n(bg.begin() + static_cast<long>(4 * k), 4, ega[t / 16]);
  }
}

void TextModeSurface::SetVisible(bool visible) {
  for (GridMesh* grid : {foreground_mf, background_mf})
    if (grid && grid->renderer) grid->renderer->SetEnabled(visible);
}

TextModeSurface* TextModeSurface::Live() { return g_live; }

void TextModeSurface::OnDestroy() {
  if (g_live == this) g_live = nullptr;
}

void TextModeSurface::HandOver(PresentationSurface1& surface, std::span<const uint8_t> frame, const Palette& palette) {
  if (!g_live) {
    auto info = std::make_shared<TextModeSurfaceInfo>();
    info->width = surface.PlaneWidth();
    info->height = info->width * 3 * 0.25f;  // a 4 : 3 text area as wide as the plane
    g_live = Create(std::move(info));
    g_live->transform().SetParent(&surface.transform(), false);
    g_live->transform().localPosition = {0, 0, 0};
    g_live->transform().localScale = {1, 1, 1};
  }
  if (!STATE::playing) {
    g_live->SetVisible(false);
    surface.SetRenderersEnabled(true);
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

}  // namespace qb
