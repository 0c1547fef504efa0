// Test1SideButtonsTest.cpp -- the side buttons of the play scene: where they show, their fading, their presses and
// the touches they keep from the game.
#include <gtest/gtest.h>

#include "bridge/ProductConfiguration.h"
#include "platform/gui/Gui.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneObject.h"
#include "ScreensFixture.h"
#include "play/PlaySceneFixture.h"
#include "play/STATE.h"
#include "screens/Test1SideButtons.h"
#include "support/HarnessInput.h"
#include "ui/LAZY.h"
#include "ui/MR.h"

namespace qb {
namespace {

using platform::PlatformKind;
using testing::HarnessOptions;

// Finds the side buttons by the texture they draw, then compares their place, opacity and effect
// with the layout and the game's state. Drawn reads the last GUI pass, so a change shows in it
// only after another frame has been stepped. Items without a texture are skipped; otherwise a
// picture that failed to load would match every one of them. Presses go through the harness at the
// rectangles the buttons' own layout gives, converted to pointer coordinates where a raw position
// is needed.
std::vector<platform::GuiItem> Drawn(const LAZY::Picture& picture) {
  std::vector<platform::GuiItem> found;
  for (const platform::GuiItem& item : platform::Gui::LastPassItems())
    if (item.texture && item.texture == picture) found.push_back(item);
  return found;
}

class SideButtons : public testing::PlaySceneFixture {
 protected:
  // Looked up on every call, because each Boot ends the old scene and a kept pointer would dangle.
  Test1SideButtons* buttons() const { return platform::FindObjectOfType<Test1SideButtons>(); }
};

// Showing and blocking are separate answers: a phone in portrait draws no buttons, yet still
// blocks touches on a rectangle left from landscape. A PC or TV does neither.
TEST_F(SideButtons, OnlyTouchScreensInLandscapeShowThemAndOnlyThereDoTheyBlockTouches) {
  struct Case {
    const char* name;
    HarnessOptions options;
    bool shown;
    bool blocks;  // once the buttons have a place
  };
  const Case cases[] = {
      {"phone in landscape", testing::kPhoneLandscape, true, true},
      {"phone in portrait", {.width = 1080, .height = 1920, .device = "touch", .platform = PlatformKind::Android}, false,
       true},
      {"PC", {.width = 1920, .height = 1080}, false, false},
      {"TV", {.width = 1920, .height = 1080, .device = "tv"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.options);
    Play();
    h().Step(2);
    ASSERT_NE(buttons(), nullptr);
    EXPECT_EQ(Drawn(LAZY::t2d_pause()).size(), c.shown ? 1u : 0u);
    EXPECT_EQ(Drawn(LAZY::t2d_toggle_size()).size(), c.shown ? 1u : 0u);
    // Comes from the layout alone, so there is a position to test even on devices that draw
    // nothing there.
    const platform::Rect pause = Test1SideButtons::LSButtonRect(false, 0);
    if (!c.shown) {
      EXPECT_FALSE(buttons()->CheckBlockedAll(testing::GuiToPointer(pause.center())));  // never drawn
    }
    buttons()->r_pause = pause;  // as if drawn once, say before turning to portrait: a monitor still never blocks
    EXPECT_EQ(buttons()->CheckBlockedAll(testing::GuiToPointer(pause.center())), c.blocks);
  }
}

TEST_F(SideButtons, TheySitInTheTopCornersAndHideWhilePaused) {
  Boot(testing::kPhoneLandscape);
  Play();
  h().Step(2);
  const auto pause = Drawn(LAZY::t2d_pause());
  const auto size = Drawn(LAZY::t2d_toggle_size());
  ASSERT_EQ(pause.size(), 1u);
  // Measured from MR's frame, not the screen. With FX 0 and FW 1920, the pause button starts at
  // 19.2 and is 192 wide and high, and the size button ends at 1900.8.
  EXPECT_FLOAT_EQ(pause[0].rect.x, MR::FX() + 0.01f * MR::FW());
  EXPECT_FLOAT_EQ(pause[0].rect.width, 0.1f * MR::FW());
  EXPECT_FLOAT_EQ(pause[0].rect.width, pause[0].rect.height);
  EXPECT_FLOAT_EQ(size[0].rect.xMax(), MR::FX() + 0.99f * MR::FW());
  EXPECT_FLOAT_EQ(size[0].rect.y, pause[0].rect.y);
  play()->PauseTheGame(false);
  h().Step(1);
  EXPECT_TRUE(Drawn(LAZY::t2d_pause()).empty());
}

TEST_F(SideButtons, TheyFadeAtOnceAndAPressBrightensAllThreeForTwoSeconds) {
  // Frames of an eighth of a second keep the sums short and exact: the opacity falls by 0.125 a
  // frame, or 1 a second.
  Boot({.width = 1920, .height = 1080, .device = "touch", .platform = PlatformKind::Android, .fixedDt = 0.125f});
  Play();  // the buttons come with the scene's first frame, which already fades them
  ASSERT_NE(buttons(), nullptr);
  EXPECT_FLOAT_EQ(buttons()->ButtonAlpha, 1 - 0.125f);
  h().Step(2);
  EXPECT_FLOAT_EQ(buttons()->ButtonAlpha, 1 - 3 * 0.125f);
  // Six frames in all would bring the opacity to 1 - 0.75 = 0.25, below the floor, so it must read
  // 0.3.
  h().Step(3);
  EXPECT_FLOAT_EQ(buttons()->ButtonAlpha, 0.3f);  // and stops there
  h().Step(1);
  EXPECT_FLOAT_EQ(Drawn(LAZY::t2d_pause())[0].tint.a, 0.3f);

  const int zoom = game->LandscapeZoomSize();
  testing::SilenceAcceptBeeps();
  testing::TapAtGui(h(), Test1SideButtons::LSButtonRect(true, 0).center());
  EXPECT_TRUE(testing::AcceptBeepSounds());
  // A press moves to the next size and wraps after the last, so the expected value holds whatever
  // size the game starts with.
  EXPECT_EQ(game->LandscapeZoomSize(), (zoom + 1) % test1::maxSizes);
  EXPECT_FLOAT_EQ(Drawn(LAZY::t2d_pause())[0].tint.a, 0.3f);  // the pass of the press drew it before
  h().Step(1);
  EXPECT_FLOAT_EQ(Drawn(LAZY::t2d_pause())[0].tint.a, 1);  // the pause button brightens too
  // With the frame stepped just before, this makes 16 frames of 0.125 s, exactly two seconds. The
  // opacity must still be full here and start falling on the next frame.
  h().Step(15);  // two seconds after the press
  EXPECT_FLOAT_EQ(buttons()->ButtonAlpha, 1);
  h().Step(1);
  EXPECT_LT(buttons()->ButtonAlpha, 1);
}

TEST_F(SideButtons, TheCameraButtonShowsForGamesThatMoveTheCameraAndTogglesFollowing) {
  Boot(testing::kPhoneLandscape);
  Play();
  h().Step(2);
  EXPECT_TRUE(Drawn(LAZY::t2d_camera_solid()).empty());
  EXPECT_TRUE(Drawn(LAZY::t2d_camera_x()).empty());
  // This flag decides whether the button appears at all; whether following is on decides which
  // picture it has, solid for on and the x for off.
  game->UsesCameraFollowCommands = true;
  game->SetEnableCameraFollowing(true);
  h().Step(1);
  const auto solid = Drawn(LAZY::t2d_camera_solid());
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_GT(solid[0].rect.y, Drawn(LAZY::t2d_toggle_size())[0].rect.yMax());
  testing::TapAtGui(h(), solid[0].rect.center());
  h().Step(1);
  EXPECT_FALSE(game->EnableCameraFollowing());
  EXPECT_EQ(Drawn(LAZY::t2d_camera_x()).size(), 1u);
}

TEST_F(SideButtons, APressOnTheSizeButtonNeverReachesTheGame) {
  Boot(testing::kPhoneLandscape);
  Play();
  h().Step(2);
  // TouchBegin is given pointer coordinates, while the layout is in GUI ones, hence the
  // conversion.
  const platform::Vector2 pointer = testing::GuiToPointer(Test1SideButtons::LSButtonRect(true, 0).center());
  testing::TouchBegin(h(), 5, pointer);
  h().Step(1);
  // Checked while the finger is still down, since after the release the count would be zero
  // anyway.
  EXPECT_EQ(test1::numTouches, 0);
  testing::TouchEnd(h(), 5, pointer);
  h().Step(1);
}

// ---- The developer gesture ----

}  // namespace
}  // namespace qb
