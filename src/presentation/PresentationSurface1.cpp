// PresentationSurface1.cpp -- building the tiled surface, filling its tiles from 8-bit frames, and the
// per-frame hand-over between pixels and text mode.
#include "presentation/PresentationSurface1.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "bridge/dispatcher1.h"
#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Physics.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"
#include "presentation/PlaneInvertedUVs.h"
#include "presentation/TextModeSurface.h"

namespace qb {

using platform::Color32;
using platform::SceneObject;
using platform::Texture2D;

namespace {

constexpr int kMainSide = 256;
constexpr int kSideTileSide = 64;
constexpr int kSideTiles = 4;

std::shared_ptr<Texture2D> NewTile(int side) {
  auto tile = std::make_shared<Texture2D>(side, side);
  tile->filterMode = platform::FilterMode::Point;  // our textures clamp at their edges; there is no repeat
  PresentationSurface1::FillWithNoise(*tile);
  return tile;
}

// A built-in quad showing tile upright, drawn but never hit by touches (only go_Touch is).
SceneObject* NewTileQuad(const std::string& name, const std::shared_ptr<Texture2D>& tile, SceneObject* parent) {
  SceneObject* quad = platform::CreatePrimitiveQuad(name);
  quad->AddComponent<PlaneInvertedUVs>();
  quad->transform().SetParent(&parent->transform(), false);
  quad->GetComponent<platform::MeshRenderer>()->material->mainTexture = tile;
  platform::Destroy(quad->GetComponent<platform::BoxCollider>());
  return quad;
}

void LogBadSizes(int w, int h) {
  if (w > 256 && w != 320 && w != 512)
    platform::Log::Error("PresentationSurface1: bad width: width above 256 must be 320 or 512!");
  if (w > 256 && h != 256) platform::Log::Error("PresentationSurface1: bad height: width above 256 requires height == 256!");
  if (h > 256) platform::Log::Error("PresentationSurface1: bad height: must be 256 or less!");
}

// Copies columns [col0, col0 + cols) of frame rows [row0, row0 + rows) into tile rows 0.. through palette. Rows
// and columns are clipped to the tile and to the buffer, so no size can write or read outside either. With the
// frame the tile was last filled from (same size and palette), only the rows that differ from it are written,
// and a tile with none is not applied again: its picture, and so the screen, stays as it was.
void FillTile(Texture2D& tile, std::span<const uint8_t> frame, std::span<const uint8_t> previous, int frameWidth,
              int row0, int rows, int col0, int cols, const Palette& palette) {
  rows = std::min(rows, tile.height());
  cols = std::min(cols, tile.width());
  Color32* dst = tile.data();
  bool changed = false;
  for (int r = 0; r < rows; ++r) {
    const size_t start = static_cast<size_t>(row0 + r) * static_cast<size_t>(frameWidth) + static_cast<size_t>(col0);
    if (start >= frame.size()) break;
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(cols), frame.size() - start));
    const uint8_t* src = frame.data() + start;
    if (!previous.empty() && std::memcmp(src, previous.data() + start, static_cast<size_t>(n)) == 0) continue;
    Color32* row = dst + static_cast<size_t>(r) * static_cast<size_t>(tile.width());
    for (int j = 0; j < n; ++j) row[j] = palette[src[j]];
    changed = true;
  }
  if (changed) tile.Apply();
}

const Palette& CurrentPalette() {
  const Zelk2DGame* game = dispatcher1::currentgame();
  return game ? game->current_palette() : dpe_palette::color_data;
}

}  // namespace

PresentationSurface1* PresentationSurface1::Create(int width, int height) {
  SceneObject* root =
      SceneObject::Create("PresentationSurface1.Create(" + std::to_string(width) + "," + std::to_string(height) + ");");
  auto* surface = root->AddComponent<PresentationSurface1>();
  surface->width = width;
  surface->height = height;
  LogBadSizes(width, height);

  surface->allSurfaces = SceneObject::Create("allSurfaces");
  surface->allSurfaces->transform().SetParent(&surface->transform(), false);
  surface->allSurfaces->transform().SetPosition({0, 0, 0});
  surface->CreateTouchTarget();
  surface->BuildMainTiles();
  if (width == 320) surface->BuildSideTiles();
  return surface;
}

void PresentationSurface1::BuildMainTiles() {
  const int n = width == 512 ? 2 : 1;
  const float f = width == 512 ? 1.0f : 0.0f;
  for (int i = 0; i < n; ++i) {
    t2d_mains256.push_back(NewTile(kMainSide));
    SceneObject* quad = NewTileQuad("go_quad256", t2d_mains256.back(), allSurfaces);
    quad->transform().localScale = {10, 10, 10};
    quad->transform().localPosition = {10 * (0.5f * f + static_cast<float>(i) - f), 0, 0};
    go_quads256.push_back(quad);
  }
  if (width == 512 || width == 320 || height <= 0) return;
  // One tile: show only the frame's corner of it, on a quad as wide as the plane.
  auto* renderer = go_quads256[0]->GetComponent<platform::MeshRenderer>();
  renderer->material->mainTextureScale = {static_cast<float>(width) / kMainSide, static_cast<float>(height) / kMainSide};
  if (width != height) go_quads256[0]->transform().localScale = {PlaneWidth(), NominalPlaneHeight, 1};
}

void PresentationSurface1::BuildSideTiles() {
  for (int j = 0; j < kSideTiles; ++j) {
    t2d_aux64.push_back(NewTile(kSideTileSide));
    SceneObject* quad = NewTileQuad("go_quad64s[" + std::to_string(j) + "]", t2d_aux64.back(), allSurfaces);
    quad->transform().localScale = {2.5f, 2.5f, 2.5f};
    quad->transform().localPosition = {6.25f, 3.75f - 2.5f * static_cast<float>(j), 0};
    go_quad64s.push_back(quad);
  }
  // 10 units of main tile and 2.5 of side column, centred on the surface.
  allSurfaces->transform().localPosition = {-1.25f, 0, 0};
}

void PresentationSurface1::UpdateWithPixel8Data(std::span<const uint8_t> pixel8Data, const Palette& palette) {
  if (width <= 0 || height <= 0) return;
  const bool sameAsLast = filledFrom_ && pixel8Data.size() == lastFrame_.size() && palette == lastPalette_;
  const std::span<const uint8_t> previous = sameAsLast ? std::span<const uint8_t>(lastFrame_) : std::span<const uint8_t>();
  const int c = std::min(kMainSide, width);
  for (size_t i = 0; i < t2d_mains256.size(); ++i)
    FillTile(*t2d_mains256[i], pixel8Data, previous, width, 0, height, kMainSide * static_cast<int>(i), c, palette);
  for (size_t j = 0; j < t2d_aux64.size(); ++j) {
    const int row0 = kSideTileSide * static_cast<int>(j);
    FillTile(*t2d_aux64[j], pixel8Data, previous, width, row0, std::min(kSideTileSide, height - row0), kMainSide,
             std::min(kSideTileSide, width - kMainSide), palette);
  }
  lastFrame_.assign(pixel8Data.begin(), pixel8Data.end());
  lastPalette_ = palette;
  filledFrom_ = true;
}

void PresentationSurface1::SetRenderersEnabled(bool enabled) {
  for (auto* quads : {&go_quads256, &go_quad64s})
    for (SceneObject* quad : *quads)
      if (auto* renderer = quad->GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(enabled);
}

void PresentationSurface1::FillWithNoise(Texture2D& texture) {
  Color32* p = texture.data();
  const size_t n = static_cast<size_t>(texture.width()) * static_cast<size_t>(texture.height());
  for (size_t i = 0; i < n; ++i)
    p[i] = {static_cast<uint8_t>(platform::Random::Range(0, 256)), static_cast<uint8_t>(platform::Random::Range(0, 256)),
            static_cast<uint8_t>(platform::Random::Range(0, 256)), 255};
  texture.Apply();
}

void PresentationSurface1::PresentGameFrame(bool playing) {
  const std::span<const uint8_t> frame = dispatcher1::getkpworkbuf().bytes;
  if (!frame.empty()) Present(frame, playing);
}

void PresentationSurface1::Present(std::span<const uint8_t> frame, bool playing) {
  if (dispatcher1::IsTextModeFrame(frame)) {
    TextModeSurface::HandOver(*this, frame, CurrentPalette(), playing);
    return;
  }
  if (!playing) TextModeSurface::PictureFrameOutOfPlay(*this);  // during play the text stays up
  UpdateWithPixel8Data(frame, CurrentPalette());
}

}  // namespace qb
