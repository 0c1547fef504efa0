// PresentationSurface2.cpp -- building the single-texture surface (frame quad, TV backdrop and veil) and
// drawing its frame in the world and in the GUI.
#include "presentation/PresentationSurface2.h"

#include <string>

#include "bridge/dispatcher1.h"
#include "input/configure.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "ui/LAZY.h"
#include "ui/MR.h"

namespace qb {

using platform::Color32;
using platform::SceneObject;
using platform::Texture2D;

namespace {

// Alpha 229 of 255 makes the veil about 90 per cent black, so roughly a tenth of the stretched
// copy behind it shows through.
constexpr Color32 kVeil{0, 0, 0, 229};

// With no configure instance this counts as not TV, and no backdrop is built.
bool IsTvRun() {
  const configure* c = configure::Instance();
  return c && c->TV;
}

}  // namespace

// The order of steps matters: the touch target is scaled from width and height, the frame quad's
// material takes t2d_, and the backdrop is cloned from the finished frame quad through mr.
PresentationSurface2* PresentationSurface2::Create(int width, int height) {
  SceneObject* root =
      SceneObject::Create("PresentationSurface2.Create(" + std::to_string(width) + "," + std::to_string(height) + ");");
  auto* surface = root->AddComponent<PresentationSurface2>();
  surface->width = width;
  surface->height = height;
  surface->CreateTouchTarget();

  auto texture = std::make_shared<Texture2D>(dispatcher1::kColourSpan, dispatcher1::kColourSpan);  // starts opaque black
  texture->name = "PresentationSurface2.t2d";
  texture->filterMode = platform::FilterMode::Point;
  texture->opaque = true;  // drawn without blending, in the world and in the GUI
  texture->Apply();
  surface->t2d_ = std::move(texture);
  surface->BuildFrameQuad();
  if (IsTvRun()) surface->BuildTvBackdrop();
  return surface;
}

void PresentationSurface2::BuildFrameQuad() {
  SceneObject* quad = SceneObject::Create("MyQuad");
  quad->transform().SetParent(&transform(), false);
  quad->transform().localPosition = {0, 0, 0};
  quad->transform().localScale = {PlaneWidth(), NominalPlaneHeight, 1};
  // The frame fills only the top-left part of the square texture, so the quad samples just that
  // part: with a span of 512, a 320 × 200 frame gives u = 0.625 and v = 0.390625.
  const float u = static_cast<float>(width) / dispatcher1::kColourSpan, v = static_cast<float>(height) / dispatcher1::kColourSpan;
  auto mesh = std::make_shared<platform::Mesh>();
  mesh->vertices = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->uv = {{0, 0}, {u, 0}, {u, v}, {0, v}};  // row 0 of t2d along the top edge
  mesh->colors.assign(4, platform::Color::White());
  // Cloned because set_t2d later swaps the texture on this material, which must not reach other
  // users of the loaded one.
  mtl = platform::Material::Load("Materials/Unlit")->Clone();
  mtl->mainTexture = t2d_;
  mr = quad->AddComponent<platform::MeshRenderer>();
  mr->mesh = std::move(mesh);
  mr->material = mtl;
}

void PresentationSurface2::BuildTvBackdrop() {
  // Screen aspect divided by frame aspect. A 320 × 240 frame on a 1920 × 1080 screen gives 240 ×
  // 1920 / (320 × 1080) = 1.333, which widens the 13.33-unit plane to 17.78, or 16 : 9 at 10 units
  // high.
  const float ratio = static_cast<float>(height) * static_cast<float>(platform::Screen::width()) /
                      (static_cast<float>(width) * static_cast<float>(platform::Screen::height()));
  platform::Log::Info("ExtraWidthRatio:" + std::to_string(ratio));

  SceneObject* frameQuad = mr->sceneObject();
  SceneObject* wide = platform::Instantiate(frameQuad, frameQuad->transform().parent());
  wide->transform().localPosition.z += 2;  // furthest from the camera
  wide->transform().localScale.x *= ratio;
  mrls = wide->GetComponent<platform::MeshRenderer>();

  // Copied from the stretched quad, not the frame quad, so it already has the full width and
  // starts at z = 2; the step back below leaves it at z = 1, with the frame at 0.
  SceneObject* dim = platform::Instantiate(wide, wide->transform().parent());
  dim->transform().localPosition.z -= 1;  // between the frame and the stretched copy
  mrdim = dim->GetComponent<platform::MeshRenderer>();
  auto veil = std::make_shared<Texture2D>(32, 32);
  veil->SetPixels32(std::vector<Color32>(32 * 32, kVeil));
  veil->Apply();
  mrdim->material = platform::Material::Load("Textures/dimming_material")->Clone();
  mrdim->material->mainTexture = std::move(veil);
}

void PresentationSurface2::set_t2d(std::shared_ptr<Texture2D> texture) {
  // The member is what GuiRender and PresentGameFrame use and the material is what the quad shows,
  // so both must change together. Before BuildFrameQuad there is no material yet.
  t2d_ = std::move(texture);
  if (mtl) mtl->mainTexture = t2d_;
}

void PresentationSurface2::SetTextureFilterMode(platform::FilterMode mode) {
  if (t2d_) t2d_->filterMode = mode;
}

void PresentationSurface2::SetRenderersEnabled(bool enabled) {
  if (mr) mr->SetEnabled(enabled);
}

void PresentationSurface2::GuiRender(platform::Rect rect, bool drawBorder) const {
  if (!t2d_ || width <= 0) return;
  // The caller's height is ignored: a rect 640 wide showing a 320 × 200 frame becomes 400 high.
  // The width check above keeps this from dividing by zero.
  rect.height = rect.width * static_cast<float>(height) / static_cast<float>(width);
  namespace Gui = platform::Gui;
  if (drawBorder) {
    // The border is half a per cent of MINAXIS on each side. It is a larger filled rectangle drawn
    // first, so the frame must come after it to cover its middle.
    const float m = MR::MINAXIS() * 0.005f;
    Gui::color = {0.5f, 0.5f, 0.5f, 1};
    Gui::DrawTexture({rect.x - m, rect.y - m, rect.width + 2 * m, rect.height + 2 * m}, LAZY::t2d_white32x32());
  }
  // Gui::color persists between draws, so without this reset the border's grey would tint the
  // frame.
  Gui::color = platform::Color::White();
  const float u = static_cast<float>(width) / dispatcher1::kColourSpan, v = static_cast<float>(height) / dispatcher1::kColourSpan;
  // The bottom edge shows v = h / 512 and the top v = 0, so frame row 0 is at the top.
  Gui::DrawTextureWithTexCoords(rect, t2d_, {0, v, u, -v}, false);  // the frame is opaque: no blending
}

void PresentationSurface2::PresentGameFrame() {
  if (t2d_) dispatcher1::PinTextureAndCallNativeRenderColor(*t2d_, dispatcher1::kColourSpan, false, width, height);
}

}  // namespace qb
