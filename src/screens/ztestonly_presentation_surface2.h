// ztestonly_presentation_surface2.h -- developer scene for the single-texture surface: the current game rendered
// in colour into PresentationSurface2's 512 x 512 texture, with its filter and TV layers shown beside it and a
// FILTER button. Reached from the options screen in debug mode ("TEST P.S.2").
#pragma once

#include "screens/ztestonly_surface_scene.h"

namespace qb {

class PresentationSurface2;

class ztestonly_presentation_surface2 : public ztestonly_surface_scene {
 public:
  static constexpr const char* kSceneName = "ztestonly_presentation_surface2";

  static void BuildScene();  // the scene registry's builder
  static ztestonly_presentation_surface2* Create();

  PresentationSurface2* ps2() const { return ps2_; }  // null without a current game

  void OnGUI() override;  // the shared panel and row, then FILTER

 protected:
  PresentationSurfaceBase* BuildSurface(int width, int height) override;
  void PresentFrame() override;
  std::vector<std::string> SurfaceLines() const override;

 private:
  PresentationSurface2* ps2_ = nullptr;
};

}  // namespace qb
