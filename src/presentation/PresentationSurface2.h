// PresentationSurface2.h -- the single-texture surface: the game library renders the finished frame into one
// 512 × 512 texture shown on a quad; on TV a stretched, dimmed copy fills the screen's width behind it. The play
// scene uses it for colour games, attract mode draws it in the GUI pass with GuiRender.
#pragma once

#include <memory>

#include "platform/Types.h"
#include "platform/render/Texture2D.h"
#include "presentation/PresentationSurfaceBase.h"

namespace qb {

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

class PresentationSurface2 : public PresentationSurfaceBase {
 public:

  std::shared_ptr<platform::Material> mtl;  // a private copy of "Materials/Unlit" showing t2d
  platform::MeshRenderer* mr = nullptr;     // the frame quad "MyQuad"
  platform::MeshRenderer* mrls = nullptr;   // TV only: the stretched backdrop copy, else null
  platform::MeshRenderer* mrdim = nullptr;  // TV only: the dimming layer between them, else null

  // A new surface on a new root object at the origin; owned by the scene. w and h must not exceed 512.
  static PresentationSurface2* Create(int width, int height);

  const std::shared_ptr<platform::Texture2D>& t2d() const { return t2d_; }
  void set_t2d(std::shared_ptr<platform::Texture2D> texture);  // also becomes mtl's main texture
  void SetTextureFilterMode(platform::FilterMode mode);
  void SetRenderersEnabled(bool enabled);  // mr only; the TV backdrop and dimming layer stay as they are
  // Draws the frame upright in the GUI pass into rect (its height follows its width and the frame's aspect),
  // with a mid-grey border when drawBorder.
  void GuiRender(platform::Rect rect, bool drawBorder) const;

  // The play scene's and the demo's per-frame call: the library renders with span 512 and the top-left width ×
  // height of t2d, the part the surface shows, take its picture.
  void PresentGameFrame();

 private:
  void BuildFrameQuad();
  void BuildTvBackdrop();

  std::shared_ptr<platform::Texture2D> t2d_;
};

}  // namespace qb
