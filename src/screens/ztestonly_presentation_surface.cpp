// ztestonly_presentation_surface.cpp -- the tiled surface's scene: building it, feeding it frames, its settings.
#include "screens/ztestonly_presentation_surface.h"

#include <algorithm>

#include "bridge/dispatcher1.h"
#include "bridge/dpe_palette.h"
#include "platform/gui/Gui.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "presentation/PresentationSurface1.h"
#include "ui/LAZY.h"

namespace qb {

namespace Gui = platform::Gui;

// Supplies the tiled-surface part of a scene whose run loop sits in the base class. The base asks
// for a surface when it starts a game, for a picture after each game step, and during a GUI pass
// for the settings lines and then the palette grid. These calls share ps1_, which BuildSurface
// sets and PresentFrame draws to, and textFrame_, which PresentFrame refreshes for the panel.
void ztestonly_presentation_surface::BuildScene() { Create(); }

ztestonly_presentation_surface* ztestonly_presentation_surface::Create() {
  return platform::SceneObject::Create(kSceneName)->AddComponent<ztestonly_presentation_surface>();
}

PresentationSurfaceBase* ztestonly_presentation_surface::BuildSurface(int width, int height) {
  // The base has already destroyed the previous game's surface object, so the old pointer is
  // simply replaced.
  ps1_ = PresentationSurface1::Create(width, height);
  textFrame_ = false;
  return ps1_;
}

// As the play screen presents a frame, keeping whether it was a text screen for the panel.
void ztestonly_presentation_surface::PresentFrame() {
  const std::span<const uint8_t> frame = dispatcher1::getkpworkbuf().bytes;
  // With no bytes to show, the last picture and textFrame_ stay as they were.
  if (frame.empty()) return;
  textFrame_ = dispatcher1::IsTextModeFrame(frame);
  ps1_->Present(frame, STATE::playing);
}

std::vector<std::string> ztestonly_presentation_surface::SurfaceLines() const {
  if (!ps1_) return {};
  const Zelk2DGame* g = game();
  const bool ownPalette = g && g->current_palette() != dpe_palette::color_data;
  return {
      "Surface: PresentationSurface1, tiled",
      "Tiles: " + std::to_string(ps1_->t2d_mains256.size()) + " of 256 x 256, " +
          std::to_string(ps1_->t2d_aux64.size()) + " of 64 x 64",
      std::string("Text mode: ") + (g && g->usesTextMode() ? "used by the game" : "not used") +
          (textFrame_ ? ", text frame" : ", pixel frame"),
      std::string("Palette: ") + (ownPalette ? "the game's own" : "the default"),
  };
}

void ztestonly_presentation_surface::GuiExtras(platform::Rect panel, float& y) {
  const Zelk2DGame* g = game();
  if (!g) return;
  // Sixteen cells must fit both the panel's width and the height left under the lines: 320 wide
  // with 160 left gives cells of 10 pixels.
  const float cell = std::min(panel.width, panel.y + panel.height - y) / 16;
  // This also catches a negative size, when the lines have run past the panel's bottom; y is then
  // left alone.
  if (cell < 1) return;
  const Palette& palette = g->current_palette();
  for (int i = 0; i < 256; ++i) {
    const platform::Color32 c = palette[static_cast<size_t>(i)];
    Gui::color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
    // Entry 35 lands in column 3 (35 % 16) of row 2 (35 / 16).
    Gui::DrawTexture({panel.x + cell * static_cast<float>(i % 16), y + cell * static_cast<float>(i / 16), cell, cell},
                     LAZY::t2d_white32x32());
  }
  // The base draws its buttons after this, and they would otherwise take the last entry's tint.
  Gui::color = platform::Color::White();
  y += 16 * cell;
}

}  // namespace qb
