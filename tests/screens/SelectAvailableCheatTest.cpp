// SelectAvailableCheatTest.cpp -- the cheat page with the real game library: Glim's "Extra life", picked from
// the pause menu, adds a heart to the lives shown in the game's own picture.
#include <gtest/gtest.h>

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/input/KeyCode.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/SceneManager.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "ScreensFixture.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

constexpr uint8_t kHeartColour = 12;  // the library's light red, which only the lives use near the top right

// Pixels of the heart colour in the top rows of the picture's right half, where the lives are drawn.
int HeartPixels() {
  const dispatcher1::Frame8 frame = dispatcher1::getkpworkbuf();
  int count = 0;
  for (int y = 0; y < 11 && y < frame.height; ++y)
    for (int x = frame.width / 2; x < frame.width; ++x)
      count += frame.bytes[static_cast<size_t>(y * frame.width + x)] == kHeartColour;
  return count;
}

TEST(CheatWithTheRealGame, GlimsExtraLifeFromThePauseMenuAddsAHeart) {
  testing::Harness h;
  ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  ProductConfiguration::EnableAllApps = true;
  const auto& games = dispatcher1::AllEnabledGames();
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i]->appsku == "glim") dispatcher1::set_currentgameindex(static_cast<int>(i));
  ASSERT_EQ(dispatcher1::currentgamesku(), "glim");
  platform::SceneRegistry::Register(test1::kSceneName, test1::BuildScene);
  h.LoadScene(test1::kSceneName);
  h.Step(30);
  testing::TapKey(h, int(platform::KeyCode::LeftControl));  // FIRE1 starts a round
  h.Step(60);
  ASSERT_TRUE(STATE::playing);
  const int before = HeartPixels();
  ASSERT_GT(before, 0);

  testing::TapKey(h, int(platform::KeyCode::Escape));
  ASSERT_TRUE(testing::TapButton(h, "CHEATS"));
  h.Step(1);
  testing::SilenceAcceptBeeps();
  ASSERT_TRUE(testing::TapButton(h, "Extra life"));
  EXPECT_TRUE(testing::AcceptBeepSounds());
  h.Step(1);
  EXPECT_TRUE(STATE::running);  // the cheat restarts play
  EXPECT_EQ(HeartPixels(), before * 4 / 3);  // three hearts become four
}

}  // namespace
}  // namespace qb
