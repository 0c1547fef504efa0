// ztestonly_native_interopTest.cpp -- the developer scene for the game library: what it shows from the library's
// answers, its 30 Hz colour loop and the loader's error when there is no library.
#include "screens/ztestonly_native_interop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "bridge/dispatcher1.h"
#include "online/ScoreQueue.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Color32;
using testing::FakeGameLibrary;

struct CleanStaticState {
  CleanStaticState() {
    platform::ResetStaticStateForTests();
    platform::Screen::SetSize(400, 600);
  }
  ~CleanStaticState() {
    platform::World::DestroyAll();
    platform::ResetStaticStateForTests();
  }
};

class NativeInteropSceneTest : public ::testing::Test {
 protected:
  // One frame of the scene without an engine: Update with dt, then a GUI pass without pixels.
  void Frame(ztestonly_native_interop* scene, float dt) {
    platform::Time::BeginFrame(dt);
    scene->Update();
    platform::Gui::BeginPass(platform::Screen::width(), platform::Screen::height());
    platform::Gui::BeginComponent();
    scene->OnGUI();
    platform::Gui::EndPass(nullptr);
  }
  bool ShowsLabel(const std::string& fragment) {
    for (const auto& item : platform::Gui::LastPassItems())
      if (item.kind == platform::GuiItemKind::Label && item.text.find(fragment) != std::string::npos) return true;
    return false;
  }

  CleanStaticState clean;
};

TEST_F(NativeInteropSceneTest, ShowsTheLibraryAnswersAndRunsGameZeroAtThirtyHertz) {
  FakeGameLibrary fake;
  fake.Answer(D1OP1::GETVERSION, "ver:7.1");
  fake.Answer(D1OP1::GETMAXGAMES, "max:3");
  fake.Answer(D1OP1::GETAPPNAME, "app:Glim;sku:glim");
  fake.Answer(D1OP1::GETRESOLUTIONS, "res:bad;res:160x200");
  fake.picture = [](int x, int y) { return Color32{uint8_t(x), uint8_t(y), 9, 255}; };

  auto* scene = ztestonly_native_interop::Create();
  scene->Start();
  EXPECT_EQ(scene->version(), "ver:7.1");
  EXPECT_EQ(scene->gameCount(), 3);
  EXPECT_EQ(scene->metadata(), "app:Glim;sku:glim");
  EXPECT_EQ(scene->frameWidth(), 160);
  EXPECT_EQ(scene->frameHeight(), 200);
  // The metadata belongs to game 0 only because SETGAMENO 0 came first.
  std::vector<int> order;
  for (const auto& call : fake.Calls())
    if (call.opcode == int(D1OP1::SETGAMENO) || call.opcode == int(D1OP1::GETAPPNAME)) order.push_back(call.opcode);
  EXPECT_EQ(order, (std::vector<int>{int(D1OP1::SETGAMENO), int(D1OP1::GETAPPNAME)}));

  Frame(scene, 0.1f);  // three steps of 1/30 s
  EXPECT_EQ(fake.CountOf(D1OP1::ONEFRAME), 3);
  EXPECT_EQ(scene->steps(), 3);
  EXPECT_EQ(scene->frame()->GetPixel(10, 20), (Color32{10, 20, 9, 255}));
  EXPECT_TRUE(ShowsLabel("ver:7.1"));
  EXPECT_TRUE(ShowsLabel("Games: 3"));
  EXPECT_TRUE(ShowsLabel("app:Glim;sku:glim"));
  EXPECT_TRUE(ShowsLabel("apparentFrameRate:"));

  const platform::GuiItem* picture = nullptr;
  for (const auto& item : platform::Gui::LastPassItems())
    if (item.kind == platform::GuiItemKind::Texture) picture = &item;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->texture, scene->frame());
  EXPECT_NEAR(picture->rect.width / picture->rect.height, 160.0 / 200.0, 1e-3);

  Frame(scene, 0.02f);  // not yet a whole step
  EXPECT_EQ(fake.CountOf(D1OP1::ONEFRAME), 3);
  Frame(scene, 0.02f);
  EXPECT_EQ(fake.CountOf(D1OP1::ONEFRAME), 4);
}

TEST_F(NativeInteropSceneTest, FailingRendererStopsTheLoopWithAMessage) {
  FakeGameLibrary fake;
  fake.Answer(D1OP1::GETMAXGAMES, "max:1");
  fake.failRenderColor = true;
  auto* scene = ztestonly_native_interop::Create();
  scene->Start();
  platform::Log::Capture capture;
  Frame(scene, 0.1f);
  EXPECT_EQ(fake.CountOf(D1OP1::ONEFRAME), 1);
  EXPECT_FALSE(dispatcher1::pixelsPinned);
  EXPECT_TRUE(capture.Contains("Colour render failed"));
  EXPECT_TRUE(ShowsLabel("Colour render failed"));
}

TEST_F(NativeInteropSceneTest, ShowsTheLoaderErrorWhenTheLibraryIsMissing) {
  platform::Log::Capture capture;
  platform::NativeLibrary::SetExplicitPath("/nonexistent/libdozadud.so");
  auto* scene = ztestonly_native_interop::Create();
  scene->Start();
  Frame(scene, 0.1f);
  EXPECT_EQ(scene->steps(), 0);
  EXPECT_TRUE(ShowsLabel("/nonexistent/libdozadud.so"));
  EXPECT_TRUE(ShowsLabel("could not be loaded"));
}

// Game 0 runs on a fresh table, so its game over must not reach the player's data: the finish event is not
// carried out (no score queued, nothing counted or saved), while the answer's other items are.
TEST(NativeInteropSceneRun, AGameOverInTheSceneTouchesNoStoredData) {
  testing::Harness harness({.width = 400, .height = 600});
  FakeGameLibrary fake;
  fake.Answer(D1OP1::GETMAXGAMES, "max:1");
  fake.Answer(D1OP1::ONEFRAME, "appevent:startgame;appevent:finishgame,sku=glim,score=50,wave=1;log:still here");
  platform::Log::Capture log;
  platform::SceneRegistry::Register(ztestonly_native_interop::kSceneName, ztestonly_native_interop::BuildScene);
  harness.LoadScene(ztestonly_native_interop::kSceneName);
  harness.Step(6);
  ASSERT_GE(fake.CountOf(D1OP1::ONEFRAME), 2);
  EXPECT_TRUE(log.Contains("log:still here"));
  EXPECT_FALSE(log.Contains("finishgame"));
  EXPECT_TRUE(ScoreQueue::Pending().empty());
}

// The whole scene in the headless engine: the frame is drawn upright, game row 0 at the picture's top edge.
TEST(NativeInteropSceneRun, DrawsTheColourFrameUprightInTheEngine) {
  testing::Harness harness({.width = 400, .height = 600});
  FakeGameLibrary fake;  // after the harness, whose start resets the loader
  fake.Answer(D1OP1::GETMAXGAMES, "max:1");
  fake.Answer(D1OP1::GETRESOLUTIONS, "res:100x100");
  fake.picture = [](int, int y) { return y < 50 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255}; };
  platform::SceneRegistry::Register(ztestonly_native_interop::kSceneName, ztestonly_native_interop::BuildScene);
  harness.LoadScene(ztestonly_native_interop::kSceneName);
  harness.Step(6);
  ASSERT_GE(fake.CountOf(D1OP1::ONEFRAME), 2);

  // One more GUI pass drawn straight onto the engine's target, so the check reads this scene's pixels alone.
  auto* object = platform::SceneObject::Find(ztestonly_native_interop::kSceneName);
  ASSERT_NE(object, nullptr);
  auto* scene = object->GetComponent<ztestonly_native_interop>();
  ASSERT_NE(scene, nullptr);
  SDL_Renderer* renderer = harness.engine().renderer();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  platform::Gui::BeginPass(platform::Screen::width(), platform::Screen::height());
  platform::Gui::BeginComponent();
  scene->OnGUI();
  platform::Gui::EndPass(renderer);
  SDL_RenderFlush(renderer);

  const platform::GuiItem* picture = nullptr;
  for (const auto& item : platform::Gui::LastPassItems())
    if (item.kind == platform::GuiItemKind::Texture) picture = &item;
  ASSERT_NE(picture, nullptr);
  const platform::Rect r = picture->rect;
  const int cx = static_cast<int>(r.x + r.width / 2);
  EXPECT_EQ(harness.PixelAt(cx, static_cast<int>(r.y + r.height * 0.1f)), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(harness.PixelAt(cx, static_cast<int>(r.y + r.height * 0.9f)), (Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace qb
