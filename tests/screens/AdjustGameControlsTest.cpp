// AdjustGameControlsTest.cpp -- the pause menu's controls page on a phone: the carousel runs over the schemes that
// meet the game's requirement letters and slides, each change is stored for the orientation and rebuilds the
// controls, Escape gives the changes up while ACCEPT keeps them, Restore Default and the hand swap.
#include <gtest/gtest.h>

#include "bridge/ControlSchemes.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "play/PlaySceneFixture.h"
#include "play/STATE.h"
#include "screens/AdjustGameControls.h"
#include "screens/Test1Paused.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"
#include "touch/UIButtonFactory.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::PlatformKind;
using testing::HarnessOptions;


// Plays through the pause menu's controls page using taps and keys, then checks the scheme number
// held by the game, the stored preferences and what the GUI shows. Start boots a game, sets its
// requirements before Play, and normally pauses; C or the CONTROLS button then opens the page.
// Next and Prev change the game's scheme at once, so a test must read the old number first if it
// wants to compare. The page belongs to the pause menu, so page() looks it up afresh and gives
// null once that menu is gone.
class ControlsPage : public testing::PlaySceneFixture {
 protected:
  // Glim wanting left, right and fire 1, preferring the scheme named preferred in portrait.
  void Start(const HarnessOptions& options = testing::kPhonePortrait, bool pause = true) {
    Boot(options);
    game->controls_required = "LR1";
    game->preferred_control_scheme_portrait = "lr1";
    game->preferred_control_scheme_landscape = "lr1";
    Play();
    h().Step(2);
    if (pause) Pause();
  }
  AdjustGameControls* page() const { return STATE::currentTest1Paused ? STATE::currentTest1Paused->agc : nullptr; }
  int Current() const { return game->CurrentControlSchemeNo(); }
  static std::string Name(int which) { return ControlSchemes::GetName(which); }
};

TEST_F(ControlsPage, OnlyTouchScreensOfferIt) {
  // Each pass boots again with other options, so the phone case below starts from its own fresh
  // scene.
  for (const HarnessOptions& options : {HarnessOptions{}, HarnessOptions{.width = 1920, .height = 1080, .device = "tv"}}) {
    Start(options);
    EXPECT_FALSE(testing::FindButton(h(), "CONTROLS")) << options.device;
  }
  Start();
  ASSERT_TRUE(Tap("CONTROLS"));
  EXPECT_EQ(STATE::currentTest1Paused->pauseMode, PauseMode::ADJUSTING_CONTROLS);
  EXPECT_TRUE(testing::FindLabel(h(), "ACCEPT"));
  EXPECT_TRUE(testing::FindLabel(h(), Name(Current())));
}

TEST_F(ControlsPage, TheCarouselRunsOverEverySchemeOneByOneAndWraps) {
  Start();
  const int count = ControlSchemes::Count();
  // Set before the page opens, so the slots are laid out around scheme 0. Slot i shows scheme i -
  // 2, wrapped: slot 1 gives -1, which becomes count - 1, and slot 3 gives 1.
  game->SetCurrentControlSchemeNo(0);
  Key(KeyCode::C);
  // With the first scheme current, the two slots on its left show the last two.
  EXPECT_EQ(AdjustGameControls::SchemeInSlot(0), count - 2);
  EXPECT_EQ(AdjustGameControls::SchemeInSlot(1), count - 1);
  EXPECT_EQ(AdjustGameControls::SchemeInSlot(3), 1);
  // The last pass has i equal to count and expects 0, which proves the wrap forwards; the left
  // arrow then proves it backwards.
  for (int i = 1; i <= count; ++i) {
    ASSERT_TRUE(Tap("Next"));
    ASSERT_EQ(Current(), i % count) << "Next steps the stored number by one";
  }
  Key(KeyCode::LeftArrow);
  EXPECT_EQ(Current(), count - 1);
  ASSERT_TRUE(Tap("Prev"));
  EXPECT_EQ(Current(), count - 2);
}

TEST_F(ControlsPage, ASchemeThatFallsShortShowsItsBaseTintAndTheWarning) {
  Start();
  // Searches for the first scheme lacking one of the letters instead of fixing a number, so
  // reordering the schemes does not break the test.
  int outside = -1;
  for (int which = 0; which < ControlSchemes::Count() && outside < 0; ++which)
    if (!ControlSchemes::SchemeFullySupports(which, "LR1")) outside = which;
  ASSERT_GE(outside, 0);
  game->SetCurrentControlSchemeNo(outside);
  Key(KeyCode::C);
  EXPECT_TRUE(testing::GuiShows(h(), "Warning: this control scheme may not fully"));
  const auto name = testing::FindLabel(h(), Name(outside));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->tint, (platform::Color{1, 1, 0.4f, 1}));
  ASSERT_TRUE(Tap("Next"));
  // No wrap is applied here, so this relies on the scheme found not being the last one.
  EXPECT_EQ(Current(), outside + 1);
}

TEST_F(ControlsPage, EachChangeIsStoredForThisOrientationAndRebuildsTheControls) {
  Start();
  Key(KeyCode::C);
  const int before = Current();
  // Kept only to compare addresses: the rebuild replaces this object, so it must not be
  // dereferenced after the tap.
  platform::SceneObject* layout = STATE::CurrentUIButtons;
  ASSERT_TRUE(Tap("Next"));
  EXPECT_NE(Current(), before);
  // The fallback of -1 is no valid scheme number, so a missing key fails the check instead of
  // passing by chance.
  EXPECT_EQ(platform::Prefs::GetInt("ControlSchemeNo_portrait_glim", -1), Current());
  EXPECT_FALSE(platform::Prefs::HasKey("ControlSchemeNo_landscape_glim"));
  EXPECT_NE(STATE::CurrentUIButtons, layout);
}

TEST_F(ControlsPage, TheNamesSlideInFromTheSideTheyComeFromAndSettle) {
  Start();
  Key(KeyCode::C);
  // The resting position, read before any slide begins; both directions are measured against it.
  const float centre = page()->r_descriptions[AdjustGameControls::CENTER].x;
  ASSERT_TRUE(Tap("Next"));
  EXPECT_GT(page()->r_descriptions[AdjustGameControls::CENTER].x, centre);  // from the right
  // The first slide must have settled before Prev is tapped, or its leftover shift to the right
  // would blur the check for the left side.
  h().Step(120);
  EXPECT_NEAR(page()->r_descriptions[AdjustGameControls::CENTER].x, centre, 0.5f);
  ASSERT_TRUE(Tap("Prev"));
  EXPECT_LT(page()->r_descriptions[AdjustGameControls::CENTER].x, centre);  // from the left
}

TEST_F(ControlsPage, EscapePutsTheOldSchemeBackAndAcceptKeepsTheNewOne) {
  Start();
  const int before = Current();
  Key(KeyCode::C);
  ASSERT_TRUE(Tap("Next"));
  // Escape leaves only the page: the scheme returns to its old number and the main pause menu is
  // shown, with the game still paused.
  Key(KeyCode::Escape);
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(STATE::currentTest1Paused->pauseMode, PauseMode::MAIN_PAUSE_MENU);
  ASSERT_TRUE(Tap("CONTROLS"));
  ASSERT_TRUE(Tap("Next"));
  // Read before ACCEPT, so the check after it shows that closing the page this way leaves the
  // number alone.
  const int chosen = Current();
  ASSERT_TRUE(Tap("ACCEPT"));
  EXPECT_EQ(Current(), chosen);
  EXPECT_EQ(STATE::currentTest1Paused->pauseMode, PauseMode::MAIN_PAUSE_MENU);
}

TEST_F(ControlsPage, RestoreDefaultBringsThePreferredSchemeBackAndMarksIt) {
  Start();
  Key(KeyCode::C);
  ASSERT_TRUE(Tap("Next"));
  ASSERT_TRUE(Tap("Next"));
  ASSERT_TRUE(Tap("Restore\nDefault"));
  // Restoring removes the stored key instead of writing the default's number, so the current
  // scheme again follows the game's preferred one.
  EXPECT_FALSE(platform::Prefs::HasKey("ControlSchemeNo_portrait_glim"));
  EXPECT_EQ(Name(Current()), "lr1");
  EXPECT_TRUE(testing::GuiShows(h(), "This is the preferred (default)"));
}

TEST_F(ControlsPage, TheSwapButtonMovesTheControlsToTheOtherHandWhereTheSchemeAllowsIt) {
  Start();
  Key(KeyCode::C);
  ASSERT_TRUE(game->CanSouthPaw());
  // The label carries the present state, so the same button has to be looked up as SWAP:YES after
  // the tap.
  ASSERT_TRUE(Tap("SWAP:NO"));
  EXPECT_TRUE(game->SouthPaw());
  EXPECT_TRUE(testing::FindButton(h(), "SWAP:YES"));
  Key(KeyCode::S);
  EXPECT_FALSE(game->SouthPaw());
}

TEST_F(ControlsPage, ResumingPutsBackThePadsTypedCharactersARebuildCleared) {
  Start(testing::kPhonePortrait, false);
  // Set before pausing, so the characters exist when the menu opens. The rebuild after Next clears
  // them, and they are back only after RESUME.
  UIButtonFactory::SetMotion8characters("abcdefgh");
  Pause();
  Key(KeyCode::C);
  ASSERT_TRUE(Tap("Next"));
  EXPECT_FALSE(UIButtonFactory::Motion8characters);
  ASSERT_TRUE(Tap("ACCEPT"));
  ASSERT_TRUE(Tap("RESUME"));
  ASSERT_TRUE(UIButtonFactory::Motion8characters);
  EXPECT_EQ(*UIButtonFactory::Motion8characters, U"abcdefgh");
  EXPECT_EQ(page(), nullptr);
  // Checks that the component itself is gone from the scene, which a null page() alone would not
  // show.
  EXPECT_TRUE(platform::FindObjectsOfType<AdjustGameControls>().empty());
}

TEST_F(ControlsPage, OnATitleTheControlsPageLeavesTheTitlesOkAndMenuBehind) {
  // Without the pause, the game is left on its title with no round running, the state that the
  // rebuilt buttons have to match.
  Start(testing::kPhonePortrait, false);
  ASSERT_FALSE(STATE::playing);
  h().Step(2);
  ASSERT_TRUE(testing::GuiShows(h(), "MENU"));
  Pause();
  Key(KeyCode::C);
  ASSERT_TRUE(Tap("Next"));
  ASSERT_TRUE(Tap("ACCEPT"));
  ASSERT_TRUE(Tap("RESUME"));
  // Gives the resumed scene time to draw its buttons before the GUI is searched for them.
  h().Step(2);
  EXPECT_FALSE(STATE::playing) << "no round began";
  EXPECT_TRUE(testing::GuiShows(h(), "MENU"));
  EXPECT_TRUE(testing::GuiShows(h(), "OK"));
}

}  // namespace
}  // namespace qb
