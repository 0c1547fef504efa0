// FrameRecordTest.cpp -- the engine draws and presents a frame only when it differs from the last presented one,
// and always after a window event, a resize or a screenshot request; the pixels stay those of the scene.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace qb::platform {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

struct Caption : Component {
  std::string text = "steady";
  Color tint = Color::White();
  void OnGUI() override {
    Gui::color = tint;
    Gui::Label({0, 0, 100, 20}, text, GuiStyle{});
  }
};

// A button pulsing about a point (as the pause menu's RESUME does), tinted, with a caption longer than it.
struct Pulse : Component {
  float scale = 1;
  std::string text = "pulse";
  void OnGUI() override {
    Gui::ScaleAroundPivot({scale, scale}, {45, 60});
    Gui::color = {1, 1, 0.5f, 1};
    Gui::Button({30, 50, 30, 20}, text, GuiSkin::Base().button);
    Gui::matrix = Matrix2D::Identity();
    Gui::color = Color::White();
  }
};

// 100 × 100 pixels: a red quad on the left half under a caption, through the default camera.
class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneRegistry::Register("still", [] {});
    h.LoadScene("still");
    texture = std::make_shared<Texture2D>(4, 4);
    Fill(kRed);
    quad = CreatePrimitiveQuad();
    quad->transform().localPosition = {-2.5f, 0, 0};
    quad->transform().localScale = {5, 10, 1};
    quad->GetComponent<MeshRenderer>()->material->mainTexture = texture;
    caption = SceneObject::Create("caption")->AddComponent<Caption>();
    h.Step();
  }
  void Fill(Color32 colour) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, colour);
    texture->Apply();
  }
  // Whether the next frame was presented.
  bool NextFramePresents() {
    const uint64_t before = h.engine().presentedFrames();
    h.Step();
    return h.engine().presentedFrames() == before + 1;
  }

  testing::Harness h{{.width = 100, .height = 100}};
  std::shared_ptr<Texture2D> texture;
  SceneObject* quad = nullptr;
  Caption* caption = nullptr;
};

TEST_F(PresentTest, AnUnchangedFrameIsNeitherDrawnNorPresentedAndThePictureStays) {
  EXPECT_FALSE(NextFramePresents());
  EXPECT_FALSE(NextFramePresents());
  EXPECT_EQ(h.PixelAt(25, 50), kRed);
  EXPECT_EQ(h.PixelAt(75, 50), (Color32{0, 0, 0, 255}));
}

TEST_F(PresentTest, EveryChangeToWhatTheFrameShowsPresentsIt) {
  Fill(kBlue);
  EXPECT_TRUE(NextFramePresents()) << "the texture's pixels, applied";
  EXPECT_EQ(h.PixelAt(25, 50), kBlue);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the texture's filter", [&] { texture->filterMode = FilterMode::Bilinear; }},
      {"the quad moved", [&] { quad->transform().localPosition.x += 0.5f; }},
      {"the material's tint", [&] { quad->GetComponent<MeshRenderer>()->material->color = {1, 1, 1, 0.5f}; }},
      {"the camera's clear colour", [&] { Camera::main()->backgroundColor = {0, 0.5f, 0, 1}; }},
      {"the camera's size", [&] { Camera::main()->orthographicSize = 4; }},
      {"the caption's text", [&] { caption->text = "changed"; }},
      {"the caption's tint", [&] { caption->tint = {1, 1, 0, 1}; }},
      {"the quad hidden", [&] { quad->SetActive(false); }},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(NextFramePresents()) << "before " << c.what;
    c.change();
    EXPECT_TRUE(NextFramePresents()) << c.what;
  }
}

TEST_F(PresentTest, WindowEventsResizesAndScreenshotsPresentAnUnchangedFrame) {
  for (Uint8 which : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_FOCUS_LOST,
                      SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_TRUE(NextFramePresents()) << "window event " << int(which);
    EXPECT_FALSE(NextFramePresents()) << "after window event " << int(which);
  }
  h.Resize(100, 100);
  EXPECT_TRUE(NextFramePresents()) << "a resize, even to the same size";
  EXPECT_EQ(h.PixelAt(25, 50), kRed);  // drawn again on the new surface

  const std::filesystem::path shot = std::filesystem::temp_directory_path() / "qb_present_shot.png";
  h.engine().RequestScreenshot(shot.string());
  EXPECT_TRUE(NextFramePresents()) << "a screenshot request";
  auto loaded = Texture2D::Load(shot.string());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetPixel(25, 50), kRed);
  std::filesystem::remove(shot);
}

// The engine's picture kept from frame to frame: a frame that changes one draw redraws only the pixels that draw
// covers, and a whole redraw (here after an expose) clears everything.
TEST_F(PresentTest, AChangedDrawRedrawsOnlyWhatItCovers) {
  SDL_Renderer* renderer = h.engine().renderer();
  SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
  SDL_RenderDrawPoint(renderer, 90, 90);  // a pixel no draw of the scene covers
  caption->text = "changed";
  EXPECT_TRUE(NextFramePresents());
  EXPECT_EQ(h.PixelAt(90, 90), (Color32{0, 255, 0, 255})) << "outside the caption: not drawn again";

  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_EXPOSED;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  EXPECT_TRUE(NextFramePresents());
  EXPECT_EQ(h.PixelAt(90, 90), (Color32{0, 0, 0, 255})) << "a whole redraw";
}

// The world is one draw too: a new picture on the quad redraws the quad's pixels, not the rest of the screen.
TEST_F(PresentTest, AChangedWorldRedrawsOnlyWhatItCovers) {
  SDL_Renderer* renderer = h.engine().renderer();
  SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
  SDL_RenderDrawPoint(renderer, 90, 90);  // a pixel the quad does not cover
  Fill(kBlue);
  EXPECT_TRUE(NextFramePresents());
  EXPECT_EQ(h.PixelAt(25, 50), kBlue);
  EXPECT_EQ(h.PixelAt(90, 90), (Color32{0, 255, 0, 255})) << "outside the quad: not drawn again";
}

// Two draws far apart that change redraw their own pixels only, not the screen between them.
TEST_F(PresentTest, ChangesFarApartRedrawOnlyTheirOwnPixels) {
  auto* pulse = SceneObject::Create("pulse")->AddComponent<Pulse>();
  h.Step();
  SDL_Renderer* renderer = h.engine().renderer();
  SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
  SDL_RenderDrawPoint(renderer, 90, 60);  // between the caption and the button, beside both
  caption->text = "changed";
  pulse->scale = 1.1f;
  EXPECT_TRUE(NextFramePresents());
  EXPECT_EQ(h.PixelAt(90, 60), (Color32{0, 255, 0, 255})) << "between the two changes: not drawn again";
}

// A plain fill behind the pulse, over the quad: opaque, it paints the part on its own; translucent, the quad
// shows through it and must be drawn again under it; translucent over the whole screen (a veil, as the pause
// menu's dim), the parts start from a kept picture of all under and with it.
struct Backdrop : Component {
  std::shared_ptr<Texture2D> picture;
  float alpha = 1;
  Rect rect{20, 40, 60, 45};
  void OnGUI() override {
    Gui::depth = 1;  // under the pulse
    Gui::color = {1, 1, 1, alpha};
    Gui::DrawTexture(rect, picture);
  }
};

// Frames redrawn in part, step after step, add up to the picture a whole redraw makes: a pulsing, tinted button
// whose caption sticks out of it, over the quad and the caption, growing and shrinking, its text changing; alone,
// on an opaque fill and on a translucent one.
TEST_F(PresentTest, PartRedrawsAddUpToTheWholePicture) {
  auto* pulse = SceneObject::Create("pulse")->AddComponent<Pulse>();
  auto* backdrop = SceneObject::Create("backdrop")->AddComponent<Backdrop>();
  backdrop->picture = std::make_shared<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) backdrop->picture->SetPixel(x, y, kBlue);
  backdrop->picture->Apply();
  auto pixels = [&] {
    std::vector<Color32> all;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) all.push_back(h.PixelAt(x, y));
    return all;
  };
  const struct {
    float scale;
    const char* text;
  } steps[] = {{1.1f, "pulse"}, {0.9f, "pulse"}, {1.04f, "a caption far wider than its button"}, {1, "p"},
               {0.95f, "p"}};
  const struct {
    float alpha;
    Rect rect;
  } fills[] = {{0, {20, 40, 60, 45}}, {1, {20, 40, 60, 45}}, {0.5f, {20, 40, 60, 45}}, {0.5f, {0, 0, 100, 100}}};
  for (const auto& [alpha, rect] : fills) {
    backdrop->alpha = alpha;
    backdrop->rect = rect;
    h.Step();
    for (const auto& step : steps) {
      pulse->scale = step.scale;
      pulse->text = step.text;
      ASSERT_TRUE(NextFramePresents()) << step.scale;
    }
    const std::vector<Color32> partly = pixels();
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    ASSERT_TRUE(NextFramePresents());
    const std::vector<Color32> whole = pixels();
    for (size_t i = 0; i < whole.size(); ++i)
      ASSERT_EQ(partly[i], whole[i]) << "backdrop alpha " << alpha << " width " << rect.width << ", pixel ("
                                     << i % 100 << ", " << i / 100 << ")";
  }
}

// Under a veil, a change to what lies beneath (here the world's picture) shows in the parts drawn after it: they
// add up to the whole redraw's picture, not to a stale kept one.
TEST_F(PresentTest, PartsUnderAVeilFollowTheLayerBeneath) {
  auto* pulse = SceneObject::Create("pulse")->AddComponent<Pulse>();
  pulse->text = "a caption far wider than its button";
  auto* veil = SceneObject::Create("veil")->AddComponent<Backdrop>();
  veil->picture = std::make_shared<Texture2D>(4, 4);  // opaque black
  veil->alpha = 0.5f;
  veil->rect = {0, 0, 100, 100};
  h.Step();
  for (const float scale : {1.1f, 0.9f, 1.05f}) {  // the kept picture composed and drawn from
    pulse->scale = scale;
    ASSERT_TRUE(NextFramePresents());
  }
  Fill(kBlue);
  for (const float scale : {1.0f, 1.1f, 0.9f}) {
    pulse->scale = scale;
    ASSERT_TRUE(NextFramePresents());
  }
  std::vector<Color32> partly;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) partly.push_back(h.PixelAt(x, y));
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_EXPOSED;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  ASSERT_TRUE(NextFramePresents());
  for (int i = 0; i < 100 * 100; ++i)
    ASSERT_EQ(partly[i], h.PixelAt(i % 100, i / 100)) << "pixel (" << i % 100 << ", " << i / 100 << ")";
}
}  // namespace
}  // namespace qb::platform
