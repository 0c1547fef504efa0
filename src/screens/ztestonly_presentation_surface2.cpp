// ztestonly_presentation_surface2.cpp -- the single-texture surface's scene: building it, its colour frames and
// its settings.
#include "screens/ztestonly_presentation_surface2.h"

#include "audio/AUDIO.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "presentation/PresentationSurface2.h"

namespace qb {

using platform::FilterMode;

// Supplies the single-texture part of a scene whose run loop sits in the base class, which calls
// for a surface at each game start and for a picture after each step. Both go through ps2_, as do
// the panel lines and the FILTER button added to the shared row.
void ztestonly_presentation_surface2::BuildScene() { Create(); }

ztestonly_presentation_surface2* ztestonly_presentation_surface2::Create() {
  return platform::SceneObject::Create(kSceneName)->AddComponent<ztestonly_presentation_surface2>();
}

PresentationSurfaceBase* ztestonly_presentation_surface2::BuildSurface(int width, int height) {
  ps2_ = PresentationSurface2::Create(width, height);
  return ps2_;
}

void ztestonly_presentation_surface2::PresentFrame() { ps2_->PresentGameFrame(); }

std::vector<std::string> ztestonly_presentation_surface2::SurfaceLines() const {
  // Without a current game the base never asks for a surface, so there is nothing to describe.
  if (!ps2_) return {};
  const platform::Texture2D& t = *ps2_->t2d();
  return {
      "Surface: PresentationSurface2, single texture",
      "Texture: " + std::to_string(t.width()) + " x " + std::to_string(t.height()) + ", filter " +
          (t.filterMode == FilterMode::Point ? "point" : "bilinear"),
      std::string("TV backdrop and dimmer: ") + (ps2_->mrls ? "built" : "none"),
  };
}

void ztestonly_presentation_surface2::OnGUI() {
  // NEXT GAME is handled in here and may replace the surface, so ps2_ is read only afterwards.
  ztestonly_surface_scene::OnGUI();
  if (!ps2_ || !RowButton(kOwnSlots, "FILTER")) return;
  AUDIO::PlayAccept();
  // The texture's own filter mode is the toggle's state; no separate flag can drift from it.
  const bool point = ps2_->t2d()->filterMode == FilterMode::Point;
  ps2_->SetTextureFilterMode(point ? FilterMode::Bilinear : FilterMode::Point);
}

}  // namespace qb
