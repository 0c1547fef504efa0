// SuspendFlowTest.cpp -- a player's suspend on a PC, through the real scenes: the list → Return plays Glim → a round
// → Escape → SUSPEND → the list, its demo playing in the same library → Return again: the round goes on from the
// picture it was left at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RegisterScenes.h"
#include "bridge/dispatcher1.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Log.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/SceneManager.h"
#include "play/AttractMode.h"
#include "play/STATE.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;

constexpr int kWidth = 640, kHeight = 360;

std::vector<platform::Color32> Picture(const testing::Harness& h) {
  std::vector<platform::Color32> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(h.PixelAt(x, y));
  return pixels;
}

bool StepUntil(testing::Harness& h, const std::string& scene, int frames = 60) {
  for (int i = 0; i < frames && platform::SceneManager::ActiveSceneName() != scene; ++i) h.Step(1);
  return platform::SceneManager::ActiveSceneName() == scene;
}

// Puts the list's cursor on sku and plays it with Return.
void PlayFromTheList(testing::Harness& h, const std::string& sku) {
  const auto& games = dispatcher1::AllEnabledGames();
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i]->appsku == sku) dispatcher1::set_currentgameindex(static_cast<int>(i));
  testing::TapKey(h, int(KeyCode::Return));
}

TEST(SuspendFlow, SuspendedGlimGoesOnAfterTheListsDemoFromThePictureItWasLeftAt) {
  testing::Harness h({.width = kWidth, .height = kHeight});
  app::RegisterScenes();
  ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH));
  h.LoadScene("zeroscene");
  ASSERT_TRUE(StepUntil(h, "mainmenu"));
  h.Step(2);
  PlayFromTheList(h, "glim");
  ASSERT_TRUE(StepUntil(h, "test1"));
  h.Step(20);
  testing::TapKey(h, int(KeyCode::LeftControl));  // the title starts on fire
  testing::KeyDown(h, int(KeyCode::Space));       // and the round fires on
  h.Step(200);
  ASSERT_TRUE(STATE::playing);
  testing::KeyUp(h, int(KeyCode::Space));
  h.Step(1);
  const std::vector<platform::Color32> leftAt = Picture(h);

  testing::TapKey(h, int(KeyCode::Escape));
  h.Step(2);
  ASSERT_TRUE(testing::TapButtonAndLook(h, "SUSPEND"));
  ASSERT_TRUE(StepUntil(h, "mainmenu"));
  h.Step(300);
  ASSERT_TRUE(AttractMode::IsRunning()) << "the list's demo played in the library meanwhile";

  platform::Log::Capture log;
  PlayFromTheList(h, "glim");
  ASSERT_TRUE(StepUntil(h, "test1"));
  EXPECT_TRUE(log.Contains("went on with the kept round of glim"));
  EXPECT_TRUE(Picture(h) == leftAt) << "the first picture is not the one the round was left at";
  EXPECT_TRUE(STATE::playing);
}

}  // namespace
}  // namespace qb
