// ztestonly_surface_sceneTest.cpp -- the two presentation-surface developer scenes, reached from the options
// screen in debug mode: the current game's frames upright in the framed picture, the settings panel, the
// answers carried out without their events, NEXT GAME, ZOOM and BACK.
#include <gtest/gtest.h>

#include "audio/AUDIO.h"
#include "audio/AudioSourceComponent.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "presentation/PresentationSurfaceBase.h"
#include "screens/ScreensFixture.h"
#include "screens/options.h"
#include "screens/ztestonly_presentation_surface.h"
#include "screens/ztestonly_presentation_surface2.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::Color32;
using platform::Vector3;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

struct SurfaceSceneCase {
  const char* button;
  const char* scene;
  const char* surfaceLine;
  friend void PrintTo(const SurfaceSceneCase& c, std::ostream* os) { *os << c.scene; }
};

class SurfaceScenes : public testing::ScreensFixture, public ::testing::WithParamInterface<SurfaceSceneCase> {
 protected:
  // The scene opened from the options screen on a fake library of two 160 x 200 games, whose 8-bit frame and
  // colour picture are both red above row 100 and blue below (default palette index 32 is red, 144 blue).
  ztestonly_surface_scene* Open() {
    Boot();
    UseFakeGames({"Bolt", "Zap"});
    fake->workBuffer.resize(160 * 200);
    for (size_t i = 0; i < fake->workBuffer.size(); ++i) fake->workBuffer[i] = i < 160 * 100 ? 32 : 144;
    fake->picture = [](int, int y) { return y < 100 ? kRed : kBlue; };
    STATE::DebugModeEnabled = true;
    h().LoadScene(options::kSceneName);
    h().Step(1);
    EXPECT_TRUE(Tap(GetParam().button, 2));
    EXPECT_EQ(Scene(), GetParam().scene);
    auto* object = platform::SceneObject::Find(GetParam().scene);
    return object ? object->GetComponent<ztestonly_surface_scene>() : nullptr;
  }
  // The plane's top and bottom edges on screen, GUI pixels (y down), at its centre column.
  void PlaneOnScreen(const ztestonly_surface_scene& scene, float& x, float& top, float& bottom) {
    const platform::Camera* camera = platform::Camera::main();
    const Vector3 upper = camera->WorldToScreenPoint(scene.surface()->UpperLeftCorner());
    const Vector3 lower = camera->WorldToScreenPoint(scene.surface()->LowerRightCorner());
    const float h = static_cast<float>(platform::Screen::height());
    x = (upper.x + lower.x) / 2;
    top = h - upper.y;
    bottom = h - lower.y;
  }
};

TEST_P(SurfaceScenes, ShowTheGameUprightWithItsSettingsAndGoBackToTheOptions) {
  ztestonly_surface_scene* scene = Open();
  ASSERT_NE(scene, nullptr);
  h().Step(10);
  EXPECT_GT(scene->steps(), 2);
  EXPECT_TRUE(testing::GuiShows(h(), "Game: Bolt (bolt)"));
  EXPECT_TRUE(testing::GuiShows(h(), "Frame: 160 x 200"));
  EXPECT_TRUE(testing::GuiShows(h(), GetParam().surfaceLine));

  float x = 0, top = 0, bottom = 0;
  PlaneOnScreen(*scene, x, top, bottom);
  EXPECT_GT(bottom - top, 0.5f * static_cast<float>(platform::Screen::height()));  // framed large, not a speck
  EXPECT_EQ(h().PixelAt(int(x), int(top + 0.1f * (bottom - top))), kRed);
  EXPECT_EQ(h().PixelAt(int(x), int(top + 0.9f * (bottom - top))), kBlue);

  ASSERT_TRUE(Tap("ZOOM"));
  float zoomedTop = 0, zoomedBottom = 0;
  PlaneOnScreen(*scene, x, zoomedTop, zoomedBottom);
  EXPECT_NEAR(zoomedBottom - zoomedTop, 2 * (bottom - top), 1.0f);
  EXPECT_TRUE(testing::GuiShows(h(), "Zoom: 2x"));

  ASSERT_TRUE(Tap("NEXT GAME"));
  EXPECT_TRUE(testing::GuiShows(h(), "Game: Zap (zap)"));
  EXPECT_EQ(dispatcher1::currentgamesku(), "zap");

  ASSERT_TRUE(Tap("BACK", 2));
  EXPECT_EQ(Scene(), options::kSceneName);
}

// A test run plays the game's sounds but counts no start and sends no event.
TEST_P(SurfaceScenes, CarryOutTheAnswersButDropTheirEvents) {
  ztestonly_surface_scene* scene = Open();
  ASSERT_NE(scene, nullptr);
  fake->Answer(D1OP1::ONEFRAME, "appevent:startgame;snd:bounce");
  h().Step(4);
  ASSERT_FALSE(AUDIO::Get("bounce").empty());
  EXPECT_TRUE(AUDIO::Get("bounce")[0]->source().isPlaying());
  EXPECT_EQ(dispatcher1::currentgame()->GetNumGameStarts(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothSurfaces, SurfaceScenes,
    ::testing::Values(SurfaceSceneCase{"TEST P.S.", ztestonly_presentation_surface::kSceneName,
                                       "Surface: PresentationSurface1, tiled"},
                      SurfaceSceneCase{"TEST P.S.2", ztestonly_presentation_surface2::kSceneName,
                                       "Surface: PresentationSurface2, single texture"}),
    [](const auto& info) { return std::string(info.index == 0 ? "Tiled" : "SingleTexture"); });

}  // namespace
}  // namespace qb
