// ztestonly_presentation_surface.h -- developer scene for the tiled surface: the current game's 8-bit frames
// coloured through its palette onto PresentationSurface1, with the tiles, the text-mode state and the palette
// shown beside it. Reached from the options screen in debug mode ("TEST P.S.").
#pragma once

#include "screens/ztestonly_surface_scene.h"

namespace qb {

class PresentationSurface1;

class ztestonly_presentation_surface : public ztestonly_surface_scene {
 public:
  static constexpr const char* kSceneName = "ztestonly_presentation_surface";

  static void BuildScene();  // the scene registry's builder
  static ztestonly_presentation_surface* Create();

  PresentationSurface1* ps1() const { return ps1_; }  // null without a current game
  bool textFrame() const { return textFrame_; }       // the last frame was a text screen

 protected:
  PresentationSurfaceBase* BuildSurface(int width, int height) override;
  void PresentFrame() override;
  std::vector<std::string> SurfaceLines() const override;
  void GuiExtras(platform::Rect panel, float& y) override;  // the palette as a 16 x 16 grid

 private:
  PresentationSurface1* ps1_ = nullptr;
  bool textFrame_ = false;
};

}  // namespace qb
