// mainmenu_navigationTest.cpp -- moving through the main menu: hold-to-repeat timing, the letter jump and
// its wrap, dragging the list, the gliding cursor and the TV's two columns.
#include <gtest/gtest.h>

#include "MainMenuFixture.h"
#include "persistence/SETTINGS.h"
#include "platform/device/Device.h"
#include "platform/input/KeyCode.h"
#include "screens/mainmenu.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::KeyCode;
using testing::HarnessOptions;

// Drives the main menu frame by frame with simulated keys, pointer and controller, then reads the
// outcome from the current game index held in dispatcher1 and from the menu's own rectangles and
// scroll offset. The menu is opened with made-up game names, so row numbers and offsets are known
// beforehand. Frames are stepped after an input because repeats, glides and scrolling unfold over
// several updates. The TV tests build on the same class but open a wide screen and send their
// input through a connected controller.
class MainMenuNavigation : public testing::MainMenuFixture {
 protected:
  static std::vector<std::string> Games(int count) {
    std::vector<std::string> names;
    // Starting at 100 keeps the numbers three digits wide, so alphabetical and numerical order
    // agree: 40 games run from "Game 100" to "Game 139". They all share the letter G, which the
    // letter jump test relies on.
    for (int i = 0; i < count; ++i) names.push_back("Game " + std::to_string(100 + i));
    return names;
  }
};

// At 0.03 s a frame: one row at once, the next after 0.65 s (frame 22), then one every 0.1 s (4 frames).
TEST_F(MainMenuNavigation, HoldingDownMovesOneRowAtOnceThenRepeatsAfterAPauseUntilTheLastGame) {
  Open({.fixedDt = 0.03f}, Games(8));
  dispatcher1::set_currentgameindex(0);
  testing::KeyDown(h(), int(KeyCode::DownArrow));
  std::vector<int> movedAt;
  int index = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    h().Step(1);
    // Only changes are recorded, so the list holds the frame number of each move. Seven moves take
    // the index from 0 to 7, and frames 43 to 60 add nothing although the key is still down.
    if (dispatcher1::currentgameindex() != index) movedAt.push_back(frame);
    index = dispatcher1::currentgameindex();
  }
  EXPECT_EQ(movedAt, (std::vector<int>{1, 22, 26, 30, 34, 38, 42}));
  EXPECT_EQ(index, 7) << "held at the last game";

  testing::KeyUp(h(), int(KeyCode::DownArrow));
  h().Step(1);
  EXPECT_FALSE(menu().repeating);
  testing::KeyDown(h(), int(KeyCode::UpArrow));
  // The first of these 21 frames moves from 7 to 6 and the rest fall within the pause. The 22nd
  // frame, stepped below, brings the first repeat, just as in the list above.
  h().Step(21);
  EXPECT_EQ(dispatcher1::currentgameindex(), 6) << "released: the pause comes again";
  h().Step(1);
  EXPECT_EQ(dispatcher1::currentgameindex(), 5);
}

TEST_F(MainMenuNavigation, ALetterStepsThroughItsGamesAndWrapsAndALetterPastTheEndTakesTheLast) {
  struct Case {
    std::vector<std::string> games;
    int start;
    std::vector<std::pair<KeyCode, const char*>> presses;
  };
  // The first case starts on Bolt: A finds Alpha, then Apex, then wraps to Alpha. C has no game
  // and nothing sorts after it, so the last game is taken, and B stays on Bolt because it is the
  // only B.
  const Case cases[] = {
      {{"Alpha", "Apex", "Bolt"},
       2,
       {{KeyCode::A, "Alpha"}, {KeyCode::A, "Apex"}, {KeyCode::A, "Alpha"}, {KeyCode::C, "Bolt"}, {KeyCode::B, "Bolt"}}},
      // The letter's games end the list: the step past the last wraps to the first of them.
      {{"Bolt", "Zap", "Zoom"}, 0, {{KeyCode::Z, "Zap"}, {KeyCode::Z, "Zoom"}, {KeyCode::Z, "Zap"}}},
      {{"Bolt", "Zap"}, 1, {{KeyCode::Z, "Zap"}, {KeyCode::B, "Bolt"}, {KeyCode::B, "Bolt"}}},
  };
  for (const Case& c : cases) {
    Open({}, c.games);
    // Set after Open, so the start row does not depend on where opening the menu leaves the
    // cursor.
    dispatcher1::set_currentgameindex(c.start);
    for (auto [key, expected] : c.presses) {
      testing::TapKey(h(), int(key));
      EXPECT_EQ(dispatcher1::currentgamename(), expected) << c.games.front() << "...: after " << int(key);
    }
  }
  EXPECT_GE(log.Count("Letter:a"), 3);
}

TEST_F(MainMenuNavigation, ALetterJumpBringsTheCursorIntoViewAfterADrag) {
  Open({}, Games(40));
  menu().scrollToView = false;  // as a drag leaves it
  testing::TapKey(h(), int(KeyCode::Z));  // every name is before z: the last game
  h().Step(30);
  // The row and the scroll offset are both measured in the list's content, so the row is fully
  // visible when its top is not above the offset and its bottom is not below the offset plus the
  // view height.
  const float rowTop = menu().RowRect(39).y;
  EXPECT_GE(rowTop, menu().mainlistScrollPosition.y);
  EXPECT_LE(rowTop + menu().listItemYSpacing, menu().mainlistScrollPosition.y + menu().r_mainlist.height);
}

// The list follows the pointer at three times its speed, and the cursor no longer pulls it back.
TEST_F(MainMenuNavigation, DraggingMovesTheListThreeTimesAsFarAndStopsTheCursorPullingItBack) {
  Open({}, Games(40));
  h().Step(30);
  // The offset must start at 0, or the 150 expected below would not be exactly three times the 50
  // dragged.
  ASSERT_FLOAT_EQ(menu().mainlistScrollPosition.y, 0);
  const platform::Vector2 grip = testing::GuiToPointer({500, 500});
  testing::PointerDown(h(), grip);
  // A frame passes between press and move, so the grip is taken before the pointer travels.
  h().Step(1);
  testing::PointerMove(h(), {grip.x, grip.y + 50});
  h().Step(1);
  testing::PointerUp(h(), {grip.x, grip.y + 50});
  // These frames give the menu time to scroll back to the cursor if it still wanted to; an
  // unchanged offset shows that it does not.
  h().Step(30);
  EXPECT_FLOAT_EQ(menu().mainlistScrollPosition.y, 150) << "the cursor on row 0 is out of view and stays so";
  testing::TapKey(h(), int(KeyCode::DownArrow));
  h().Step(30);
  EXPECT_LT(menu().mainlistScrollPosition.y, 150) << "a key brings the cursor back into view";
}

TEST_F(MainMenuNavigation, TheOffsetStaysWithinTheContentAndAShortListEndsBelowZero) {
  Open({}, Games(40));
  menu().mainlistScrollPosition.y = 1e6f;
  // With the cursor's pull switched off, the limit alone decides where the offset ends.
  menu().scrollToView = false;
  h().Step(1);
  EXPECT_FLOAT_EQ(menu().mainlistScrollPosition.y, menu().r_listinternal.height - menu().r_mainlist.height);
  // Three rows are shorter than the view, so content height minus view height is negative here.
  Open({}, Games(3));
  menu().UpdateScrollControl();
  EXPECT_LT(menu().mainlistScrollPosition.y, 0);
}

TEST_F(MainMenuNavigation, TheCursorGlidesATwentiethOfASecondAtATimeAndJumpsToARowOfAnotherWidth) {
  Open({}, Games(5));
  // The row's rectangle is only found while drawing, so the cursor can be placed in the update
  // after the first draw.
  h().Step(2);
  ASSERT_EQ(menu().r_cursor, menu().RowRect(0)) << "the first placement is a jump";
  dispatcher1::set_currentgameindex(3);
  h().Step(1);  // the row is found while drawing
  const float from = menu().r_cursor.y, to = menu().RowRect(3).y;
  h().Step(1);  // t = 20 / 60
  // One frame at 60 a second covers 20 / 60, a third of the way. From row 0 to row 3 that is about
  // one row.
  EXPECT_NEAR(menu().r_cursor.y, from + (to - from) / 3, 0.01f);
  // A width unlike the row's forces the jump. Another glide step would leave the cursor short of
  // row 3, so the exact match below can only come from a jump.
  menu().r_cursor.width = 1;
  h().Step(1);
  EXPECT_EQ(menu().r_cursor, menu().RowRect(3));
}

// ---- TV ----

class MainMenuOnTv : public MainMenuNavigation {
 protected:
  void SetUp() override {
    Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha", "Bolt", "Cleo"});
    // Connected once the menu is open, and kept in pad because Press needs it to address this
    // controller.
    pad = testing::ConnectController(h());
  }
  void Press(SDL_GameControllerButton button) { testing::PressControllerButton(h(), pad, button); }
  int pad = 0;
};

TEST_F(MainMenuOnTv, LeftMovesTheFocusToTheOptionsWhereUpAndDownMoveItsCursorAndNotTheGames) {
  dispatcher1::set_currentgameindex(1);
  Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  EXPECT_TRUE(menu().InOptionsList());
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(menu().TVOptions_Cursor, mainmenu::TVOptions_CheckOtherGames);
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(menu().TVOptions_Cursor, mainmenu::TVOptions_CheckOtherGames) << "no wrap";
  Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(menu().TVOptions_Cursor, mainmenu::TVOptions_AUDIO);
  // The three vertical presses went to the options column, so the games still stand where the test
  // put them. The last press below continues from there, from 1 to 2.
  EXPECT_EQ(dispatcher1::currentgameindex(), 1);
  h().Step(60);
  const platform::Rect& actual = menu().r_tvcursor_actual;
  const platform::Rect& desired = menu().r_tvcursor_desired;
  // Centres are compared, so the check concerns the position and not the size of the two
  // rectangles.
  EXPECT_NEAR(actual.y + actual.height / 2, desired.y + desired.height / 2, 0.5f) << "the cursor glided to its row";
  Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_TRUE(menu().InGameList());
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(dispatcher1::currentgameindex(), 2);
}

TEST_F(MainMenuOnTv, AcceptOnAudioStepsTheVolumeAndWrapsWithoutChoosingAGame) {
  Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  SETTINGS::SetVolumeLevel(SETTINGS::kVolumeHigh);
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(SETTINGS::VolumeLevel(), SETTINGS::kVolumeOff);
  Press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(SETTINGS::VolumeLevel(), 1);
  // One more frame would carry out a scene change if the accept had also chosen a game.
  h().Step(1);
  EXPECT_EQ(Scene(), "mainmenu");
}

TEST_F(MainMenuOnTv, AcceptOnTheOtherGamesRowOpensTheStorePage) {
  std::vector<std::string> opened;
  platform::Device::SetLauncherForTests([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  Press(SDL_CONTROLLER_BUTTON_A);
  // The launcher holds a reference to the local list above, so it has to be removed before the
  // test returns.
  platform::Device::SetLauncherForTests(nullptr);
  // Comparing the whole list also proves that the page was opened exactly once.
  EXPECT_EQ(opened, std::vector<std::string>{mainmenu::GetPlatformURL()});
}

}  // namespace
}  // namespace qb
