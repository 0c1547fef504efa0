// PresentationSurface1.h -- the tiled surface: 8-bit game frames coloured through a palette into one or two
// 256 × 256 tiles (plus four 64 × 64 side tiles for 320-wide frames), each shown on its own quad. The play
// scene builds it for text-mode games and presents every game frame through it; text frames go on to the
// text-mode surface.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "presentation/PresentationSurfaceBase.h"
#include "bridge/dpe_palette.h"

namespace qb {

namespace platform {
class Texture2D;
}

/*
 * Sizes. Valid frames are up to 256 × 256, 320 × 256 (the main tile holds columns 0-255, the side tiles
 * columns 256-319 in four bands of 64 rows) and 512 × 256 (two main tiles side by side). Other sizes are
 * logged at creation and shown as far as the tiles reach: rows past 255 and columns past the tiles are
 * dropped, never written outside a tile.
 *
 * One tile up to 256 wide: the quad is always as wide as the plane (10 × w / h), so frames taller than wide
 * shrink the quad's width the way wider frames stretch it, and the quad, the plane, the touch target and the
 * corners always agree.
 */
class PresentationSurface1 : public PresentationSurfaceBase {
 public:
  std::vector<std::shared_ptr<platform::Texture2D>> t2d_mains256;  // 2 when w is 512, else 1
  std::vector<std::shared_ptr<platform::Texture2D>> t2d_aux64;     // 4 when w is 320, else empty
  platform::SceneObject* allSurfaces = nullptr;                     // parent of every tile quad
  std::vector<platform::SceneObject*> go_quads256;
  std::vector<platform::SceneObject*> go_quad64s;  // 4 when w is 320, else empty

  // A new surface on a new root object at the origin; owned by the scene. Bad sizes are logged, never fatal.
  static PresentationSurface1* Create(int width, int height);

  // pixel8Data: w × h palette indices, row 0 first. A shorter buffer fills only the rows it holds.
  void UpdateWithPixel8Data(std::span<const uint8_t> pixel8Data, const Palette& palette);
  void SetRenderersEnabled(bool enabled);  // every tile quad; the touch target is not affected
  static void FillWithNoise(platform::Texture2D& texture);

  // The play scene's per-frame call: fetches the game's 8-bit frame (dispatcher1::getkpworkbuf) and presents it.
  void PresentGameFrame(bool playing);
  // Presents one frame: a text frame goes to the text-mode surface, any other is coloured with the current
  // game's palette (and, while no game is being played, takes the screen back from the text).
  void Present(std::span<const uint8_t> frame, bool playing);

 private:
  void BuildMainTiles();
  void BuildSideTiles();

  // What the tiles were last filled from, so the next frame writes only the rows that changed.
  bool filledFrom_ = false;  // set by the first UpdateWithPixel8Data
  std::vector<uint8_t> lastFrame_;
  Palette lastPalette_{};
};

}  // namespace qb
