// PresentationSurface2Test.cpp -- the single-texture surface: its quad's coordinates, the colour path from the
// game library to upright pixels, the TV backdrop and veil, and the GUI draw with its border.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bridge/dispatcher1.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "presentation/PresentationSurface2.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"
#include "ui/LAZY.h"

namespace qb {
namespace {

using platform::Color32;
using platform::Vector2;
using platform::Vector3;

// Drives the surface with a fake picture whose colours tell where a pixel came from: red over
// green proves the frame upright, and blue on screen would mean texture outside the frame leaked
// in. Tests build a Harness and load an empty scene, and those that show a picture install the
// fake library before creating the surface. PresentGameFrame fills the texture, then h.Step draws
// the screen that PixelAt reads, so texture data can be checked before the step but the screen
// only after it.
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// The frame the fake library renders: the top half red, the bottom half green, blue outside w × h.
std::function<Color32(int, int)> HalvesPicture(int w, int h) {
  // The blue test comes first, so a pixel right of the frame is blue in either half. With h = 200,
  // rows 0 to 99 are red and 100 to 199 green.
  return [w, h](int x, int y) { return x >= w || y >= h ? kBlue : y < h / 2 ? kRed : kGreen; };
}

// Runs a test's draw call from inside the GUI pass. The check matters because calling an empty
// std::function throws, and draw is assigned only after the component exists.
class GuiDrawer : public platform::Component {
 public:
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
};

void LoadBlank(testing::Harness& h) {
  platform::SceneRegistry::Register("blank", [] {});
  h.LoadScene("blank");
}

TEST(SingleTextureSurface, TheQuadShowsTheTopLeftFramePixelsOfTheTextureWithRowZeroOnTop) {
  testing::Harness h;
  LoadBlank(h);
  struct Case {
    int w, h;
    float planeWidth;
  };
  // The plane stays 10 units high and its width follows the frame: 10 × 240 / 160 = 15, and 10 ×
  // 160 / 200 = 8.
  for (const Case c : {Case{240, 160, 15}, Case{512, 512, 10}, Case{160, 200, 8}}) {
    auto* s = PresentationSurface2::Create(c.w, c.h);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(s->sceneObject()->name, "PresentationSurface2.Create(" + std::to_string(c.w) + "," + std::to_string(c.h) + ");");
    ASSERT_NE(s->mr, nullptr);
    EXPECT_EQ(s->mr->sceneObject()->name, "MyQuad");
    EXPECT_EQ(s->mr->transform().localScale, (Vector3{c.planeWidth, 10, 1})) << what;
    EXPECT_EQ(s->go_Touch->transform().localScale, (Vector3{c.planeWidth, 10, 1})) << what;
    const auto& mesh = *s->mr->mesh;
    EXPECT_EQ(mesh.vertices, (std::vector<Vector3>{{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}}));
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // For 240 × 160 this gives u = 0.46875 and v = 0.3125. Dividing by a power of two is exact
    // here, so the coordinates can be compared without a tolerance.
    const float u = c.w / 512.0f, v = c.h / 512.0f;
    EXPECT_EQ(mesh.uv, (std::vector<Vector2>{{0, 0}, {u, 0}, {u, v}, {0, v}})) << what;
    ASSERT_NE(s->t2d(), nullptr);
    // Checks both sides at once: 512 × 1000 + 512 = 512512.
    EXPECT_EQ(s->t2d()->width() * 1000 + s->t2d()->height(), 512512);
    EXPECT_EQ(s->t2d()->GetPixel(300, 7), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(s->t2d()->filterMode, platform::FilterMode::Point);
    EXPECT_EQ(s->mr->material, s->mtl);
    EXPECT_EQ(s->mtl->mainTexture, s->t2d());
    EXPECT_NE(s->mtl, platform::Material::Load("Materials/Unlit")) << "a private copy";
    EXPECT_EQ(s->mrls, nullptr);  // not a TV run
    EXPECT_EQ(s->mrdim, nullptr);
  }
}

TEST(SingleTextureSurface, TheLibrarysColourFrameIsShownUprightAndOnlyItsRegion) {
  testing::Harness h{{.width = 100, .height = 100}};
  LoadBlank(h);
  testing::FakeGameLibrary fake;
  fake.picture = HalvesPicture(200, 200);
  auto* s = PresentationSurface2::Create(200, 200);
  s->PresentGameFrame();
  EXPECT_EQ(s->t2d()->data()[10 * 512 + 20], kRed);  // pixel (x, y) at y × 512 + x
  // The row stride is the texture's 512, not the frame's 200. Row 150 lies past the middle row
  // 100, hence green.
  EXPECT_EQ(s->t2d()->data()[150 * 512 + 20], kGreen);
  h.Step();
  EXPECT_EQ(h.PixelAt(50, 10), kRed);
  EXPECT_EQ(h.PixelAt(50, 90), kGreen);
  // The 200-pixel frame fills 100 screen pixels, so screen pixel 98 samples near frame pixel 197,
  // just inside the edge.
  EXPECT_EQ(h.PixelAt(98, 98), kGreen);  // the blue beyond the frame never shows

  s->SetRenderersEnabled(false);
  h.Step();
  EXPECT_EQ(h.PixelAt(50, 10), (Color32{0, 0, 0, 255}));
}

// 192 × 108 (16 : 9) with a square frame: the plane covers the middle 108 pixels, the veiled copy the sides.
TEST(SingleTextureSurface, OnTvAStretchedDimmedCopyFillsTheWidthBehindTheFrame) {
  testing::Harness h{{.width = 192, .height = 108, .device = "tv"}};
  LoadBlank(h);
  testing::FakeGameLibrary fake;
  fake.picture = HalvesPicture(160, 160);
  // The capture must be in place before Create, which logs the ratio while it builds the surface.
  platform::Log::Capture capture;
  auto* s = PresentationSurface2::Create(160, 160);
  EXPECT_TRUE(capture.Contains("ExtraWidthRatio:1.777")) << "screen aspect over frame aspect";
  ASSERT_NE(s->mrls, nullptr);
  ASSERT_NE(s->mrdim, nullptr);
  EXPECT_NEAR(s->mrls->transform().localScale.x, 10 * 192.0f / 108, 1e-3);
  EXPECT_EQ(s->mrls->transform().localPosition.z, 2);
  // Larger z lies farther back, so the veil at 1 darkens the copy at 2 while the frame in front
  // keeps its full colour.
  EXPECT_EQ(s->mrdim->transform().localPosition.z, 1);
  EXPECT_EQ(s->mrls->material, s->mtl);  // the same frame, stretched
  ASSERT_NE(s->mrdim->material->mainTexture, nullptr);
  EXPECT_EQ(s->mrdim->material->mainTexture->GetPixel(5, 5), (Color32{0, 0, 0, 229}));

  s->PresentGameFrame();
  h.Step();
  // The square frame spans columns 42 to 149, since (192 - 108) / 2 = 42. Column 96 is therefore
  // the frame itself and column 5 only the backdrop.
  EXPECT_EQ(h.PixelAt(96, 20), kRed);
  const Color32 side = h.PixelAt(5, 20);  // red at (255 - 229) / 255 of its strength
  EXPECT_NEAR(side.r, 26, 3);
  EXPECT_EQ(side.g, 0);

  s->SetRenderersEnabled(false);  // the backdrop stays
  h.Step();
  // With the frame hidden, the same middle pixel now shows the dimmed copy: neither full red nor
  // black.
  EXPECT_NEAR(h.PixelAt(96, 20).r, 26, 3);
  EXPECT_TRUE(s->mrls->enabled() && s->mrdim->enabled());
}

TEST(SingleTextureSurface, GuiRenderKeepsTheFramesAspectUprightInsideAGreyBorder) {
  testing::Harness h{{.width = 200, .height = 200}};
  LoadBlank(h);
  testing::FakeGameLibrary fake;
  fake.picture = HalvesPicture(160, 100);
  auto* s = PresentationSurface2::Create(160, 100);
  // Hiding the scene's quad leaves the GUI draw as the only source of the pixels checked below.
  s->SetRenderersEnabled(false);
  s->PresentGameFrame();
  bool border = true;
  auto* drawer = platform::SceneObject::Create("drawer")->AddComponent<GuiDrawer>();
  // The height of 999 is ignored: the surface works out 160 × 100 / 160 = 100 itself. Capturing
  // border by reference lets the test switch it off later without a new callback.
  drawer->draw = [&] { s->GuiRender({20, 40, 160, 999}, border); };
  h.Step();

  const auto items = platform::Gui::LastPassItems();
  // Order matters: the grey rectangle comes first and the frame covers all of it but the one-pixel
  // rim.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].texture, LAZY::t2d_white32x32());
  EXPECT_EQ(items[0].rect, (platform::Rect{19, 39, 162, 102}));  // m = 200 × 0.005
  EXPECT_EQ(items[0].tint, (platform::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(items[1].texture, s->t2d());
  EXPECT_EQ(items[1].rect, (platform::Rect{20, 40, 160, 100}));  // height = width × h / w
  EXPECT_EQ(items[1].tint, platform::Color::White());

  EXPECT_EQ(h.PixelAt(100, 45), kRed);
  EXPECT_EQ(h.PixelAt(100, 135), kGreen);
  EXPECT_EQ(h.PixelAt(178, 135), kGreen);  // the frame's right edge, not the blue past it
  // The frame fills columns 20 to 179 and rows 40 to 139, so each point lies one pixel outside a
  // different side. Half grey is 127.5, hence the tolerance.
  for (const auto& [x, y] : {std::pair{100, 39}, {19, 90}, {180, 90}, {100, 140}})  // the border all round
    EXPECT_NEAR(h.PixelAt(x, y).r, 128, 2) << x << ", " << y;
  EXPECT_EQ(h.PixelAt(100, 37), (Color32{0, 0, 0, 255}));

  border = false;
  h.Step();
  EXPECT_EQ(platform::Gui::LastPassItems().size(), 1u);
  EXPECT_EQ(h.PixelAt(100, 39), (Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace qb
