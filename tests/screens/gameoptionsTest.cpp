// gameoptionsTest.cpp -- the step between the list and play: straight on to play (with the background colour
// set first) outside debug mode and always on a TV, and the developer screen with its resolution cycle.
#include "screens/gameoptions.h"

#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "persistence/SETTINGS.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "play/STATE.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"
#include "ui/ColorSchemes.h"

namespace qb {
namespace {

using platform::KeyCode;
using testing::HarnessOptions;

class GameOptions : public testing::ScreensFixture {
 protected:
  void Open(HarnessOptions options, bool debug, int backgroundColour = 0) {
    Boot(options);
    SETTINGS::SetBGColorNo(backgroundColour);
    UseFakeGames({"Alpha"});
    game = dispatcher1::GetGameByIndex(0);
    game->resolutions = {{160, 200}, {240, 200}, {320, 256}, {1, 2}, {3, 4}, {5, 6}, {7.9f, 8.2f}};
    STATE::DebugModeEnabled = debug;
    h().LoadScene("gameoptions");
  }
  Zelk2DGame* game = nullptr;
};

TEST_F(GameOptions, OutsideDebugModeItGoesStraightToPlayAfterSettingTheBackground) {
  Open({}, false, 2);
  EXPECT_EQ(platform::Camera::main()->backgroundColor, ColorSchemes::MasterColorTable()[2]);
  h().Step(1);
  EXPECT_EQ(Scene(), "test1");
}

TEST_F(GameOptions, OnATvEvenDebugModeGoesStraightToPlay) {
  Open({.width = 1920, .height = 1080, .device = "tv"}, true);
  h().Step(1);
  EXPECT_EQ(Scene(), "test1");
}

TEST_F(GameOptions, TheDeveloperScreenCyclesResolutionsThreeALineAndMarksTheCurrentOne) {
  Open({}, true);
  h().Step(1);
  EXPECT_EQ(Scene(), "gameoptions");
  EXPECT_TRUE(testing::FindLabel(h(), "Alpha (alpha)"));
  const char* first =
      "Touch to Cycle Resolutions:\n ->160,200<-    240,200      320,256   \n   1,2      3,4      5,6   \n   7,8   ";
  EXPECT_TRUE(testing::FindButton(h(), first));
  testing::TapKey(h(), int(KeyCode::R));
  EXPECT_EQ(game->whichResolution(), 1);
  ASSERT_TRUE(testing::TapButton(h(), "Touch to Cycle Resolutions:\n   160,200    ->240,200<-    320,256   \n   1,2      3,4      5,6   \n   7,8   "));
  EXPECT_EQ(game->whichResolution(), 2);
  for (int i = 0; i < 5; ++i) testing::TapKey(h(), int(KeyCode::R));
  EXPECT_EQ(game->whichResolution(), 0) << "wraps after the seventh";
}

TEST_F(GameOptions, EscapeGoesBackToTheListAndReturnOrPlayStartsPlay) {
  Open({}, true);
  testing::TapKey(h(), int(KeyCode::Escape));
  EXPECT_EQ(Scene(), "mainmenu");
  Open({}, true);
  testing::TapKey(h(), int(KeyCode::Return));
  EXPECT_EQ(Scene(), "test1");
  Open({}, true);
  h().Step(1);
  testing::SilenceAcceptBeeps();
  ASSERT_TRUE(testing::TapButton(h(), "PLAY!"));
  EXPECT_TRUE(testing::AcceptBeepSounds());
  h().Step(1);
  EXPECT_EQ(Scene(), "test1");
  Open({}, true);
  h().Step(1);
  ASSERT_TRUE(testing::TapButton(h(), "BACK"));
  h().Step(1);
  EXPECT_EQ(Scene(), "mainmenu");
}

}  // namespace
}  // namespace qb
