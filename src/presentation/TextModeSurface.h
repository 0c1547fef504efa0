// TextModeSurface.h -- an 80 × 25 character screen laid over the tiled surface: a mesh of coloured cells
// behind a mesh of coloured glyphs from the font atlas. The tiled surface hands text frames to it; the
// play scene never calls it directly.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Types.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "bridge/dpe_palette.h"

namespace qb {

namespace platform {
class MeshRenderer;
class Texture2D;
class Transform;
}  // namespace platform

class PresentationSurface1;

// The grid a text surface shows. Cell k (row × 80 + column, top row first) is data[2k] the character code
// and data[2k + 1] the attribute: low nibble the glyph colour, high nibble the cell colour.
struct TextModeSurfaceInfo {
  float width = 0;   // world units
  float height = 0;
  int across = 80;
  int down = 25;
  std::vector<uint8_t> data = std::vector<uint8_t>(80 * 25 * 2);
};

// One grid layer: its mesh (4 vertices and 2 triangles per cell, cell k owning vertices 4k to 4k + 3, row by row
// from the top) and the material it is drawn with (shared with every other user of that app material).
//
// Drawing 2000 cells as 2000 copies costs the software renderer milliseconds a frame, so the renderer on the
// same object does not draw the grid mesh itself: before rendering, the grid is baked into one texture (one
// texel per cell for a plain colour layer, the atlas's glyph box per cell for a textured one) that a single
// quad over the grid shows. A layer with a backdrop bakes its cells over the backdrop's cell colours, so it is
// opaque and drawn with one unblended copy (blended scaled copies are the software renderer's slow path). The
// bake reads only the grid meshes and the material. Whoever writes a cell's texture coordinates or colours
// marks the cell (in this layer, and in the layer above when it writes a backdrop's cell); the next bake redraws
// the marked cells and clears the marks, and with none marked there is nothing to bake.
class GridMesh : public platform::Component {
 public:
  std::shared_ptr<platform::Mesh> mesh;
  std::shared_ptr<platform::Material> material;
  platform::MeshRenderer* renderer = nullptr;  // on the same object; draws the baked picture
  int across = 0, down = 0;                     // cells
  const GridMesh* backdrop = nullptr;           // the layer seen through this one's transparent texels, or null

  void MarkCellChanged(size_t k);  // cell k's vertices were written since the last bake
  void LateUpdate() override;      // BakeIfChanged: a layer shown again bakes what was marked while it was hidden
  void BakeIfChanged();            // when a cell is marked and the renderer is shown
  void Bake();                     // now; the renderer's picture afterwards matches the mesh, and no cell is marked

 private:
  std::vector<bool> marked_;  // per cell; empty until the first bake, which draws every cell
  bool anyMarked_ = true;
  std::shared_ptr<platform::Texture2D> baked_;
};

class TextModeSurface : public platform::Component {
 public:
  static constexpr int kAcross = 80;
  static constexpr int kDown = 25;
  static constexpr int kCells = kAcross * kDown;
  static constexpr size_t kHeaderBytes = 21;  // "TextModeSurfaceAhead:"
  static constexpr size_t kDataOffset = 22;   // byte 21 is not used

  std::shared_ptr<TextModeSurfaceInfo> tmsi;  // shared with whoever keeps the record for reuse
  GridMesh* foreground_mf = nullptr;          // glyphs
  GridMesh* background_mf = nullptr;          // cell colours, 1 unit behind the glyphs

  static const std::array<platform::Color, 16>& EGA_Colors();

  // A new surface on a new root object; forces across 80 and down 25. Owned by the scene.
  static TextModeSurface* Create(std::shared_ptr<TextModeSurfaceInfo> info);
  // Rebuilds the glyph texture coordinates and both layers' colours from tmsi->data; shown layers are baked at
  // once, so the picture is right whenever in the frame the refresh happens.
  void Refresh();
  // One grid mesh under root (a new child object with a renderer using material), every vertex coloured colour.
  GridMesh* AddAMesh(platform::Transform& root, std::shared_ptr<platform::Material> material, platform::Color colour);
  void SetVisible(bool visible);  // both layers' renderers

  // The text surface the current tiled surface feeds; null before the first text frame and after it ended.
  static TextModeSurface* Live();
  // The tiled surface's hand-over of one text frame (one that begins with the header): made on first need as a
  // child of surface; while a game is played the cells are copied from the frame and the tiles hidden,
  // otherwise the text is hidden and the frame drawn as pixels through palette.
  static void HandOver(PresentationSurface1& surface, std::span<const uint8_t> frame, const Palette& palette,
                       bool playing);
  // A picture frame out of play: the text is hidden and the tiles shown, as a text frame out of play does. A
  // game whose round ends on a picture page would otherwise go on showing its last text screen.
  static void PictureFrameOutOfPlay(PresentationSurface1& surface);

  void OnDestroy() override;

 private:
  std::vector<uint8_t> shown_;  // the cell data the meshes show, as of the last Refresh
};

}  // namespace qb
