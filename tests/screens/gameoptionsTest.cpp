// gameoptionsTest.cpp -- the step between the list and play: straight on to play (with the background colour
// set first) outside debug mode and always on a TV, and the developer screen with its resolution cycle.
#include "screens/gameoptions.h"

#include <gtest/gtest.h>

#include <functional>

#include "ScreensFixture.h"
#include "bridge/RunJournal.h"
#include "persistence/SETTINGS.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Prefs.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "play/STATE.h"
#include "play/test1.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"
#include "ui/ColorSchemes.h"

namespace qb {
namespace {

using platform::KeyCode;
using testing::HarnessOptions;

// Runs the gameoptions scene with one fake game and checks which scene follows. Open prepares the
// settings, the game and the debug flag before it loads the scene, because the scene either goes
// straight to play or stays, depending on them. A kept best run is the other reason to stay, so
// those tests write the run after Open and load the scene a second time.
class GameOptions : public testing::ScreensFixture {
 protected:
  // Boots afresh on each call, so a test can call it again after an exit has left the scene. The
  // game pointer is fetched anew each time, and one taken before the call must not be used after
  // it.
  void Open(HarnessOptions options, bool debug, int backgroundColour = 0) {
    Boot(options);
    SETTINGS::SetBGColorNo(backgroundColour);
    UseFakeGames({"Alpha"});
    game = dispatcher1::GetGameByIndex(0);
    // Seven entries fill two lines of three and leave one over. The fractional last one shows that
    // sizes are cut, not rounded: 7.9 by 8.2 is displayed as 7,8.
    game->resolutions = {{160, 200}, {240, 200}, {320, 256}, {1, 2}, {3, 4}, {5, 6}, {7.9f, 8.2f}};
    STATE::DebugModeEnabled = debug;
    h().LoadScene("gameoptions");
  }
  Zelk2DGame* game = nullptr;
};

TEST_F(GameOptions, OutsideDebugModeItGoesStraightToPlayAfterSettingTheBackground) {
  Open({}, false, 2);
  // Checked before any step: the colour is already set when the load returns, a frame before play
  // takes over.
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
  // The arrows take the place of the blanks around the current entry. Buttons are found by their
  // whole caption, so the spaces count too.
  const char* first =
      "Touch to Cycle Resolutions:\n ->160,200<-    240,200      320,256   \n   1,2      3,4      5,6   \n   7,8   ";
  EXPECT_TRUE(testing::FindButton(h(), first));
  testing::TapKey(h(), int(KeyCode::R));
  EXPECT_EQ(game->whichResolution(), 1);
  // The tap succeeds only if the caption already marks the second entry, so it also checks that R
  // moved the marker.
  ASSERT_TRUE(testing::TapButton(h(), "Touch to Cycle Resolutions:\n   160,200    ->240,200<-    320,256   \n   1,2      3,4      5,6   \n   7,8   "));
  EXPECT_EQ(game->whichResolution(), 2);
  // From index 2 five presses pass through 3, 4, 5 and 6 and end at 0.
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
  // Done just before the tap, so that the beep checked after it is the one PLAY! makes.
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

// A short run of Alpha kept as its best (the scripted library's build, so it counts as this library's).
void KeepBestRunOfAlpha() {
  RunJournalHeader header;
  header.libraryBuild = RunJournal::LibraryBuild();
  header.sku = "alpha";
  RunJournal::Begin(header);
  // Five frame records are enough, since the tests check only that the run is offered and watched,
  // not how it plays.
  for (int i = 0; i < 5; ++i) RunJournal::RecordCall1(int(D1OP1::ONEFRAME), 0);
  ASSERT_TRUE(platform::DataFolder::WriteAllText(RunJournal::BestRunFileName("alpha"), RunJournal::Encoded()));
  RunJournal::End();
  // The score is stored apart from the run's file, and the YOUR BEST label shows this number.
  platform::Prefs::SetInt(RunJournal::BestRunScoreKey("alpha"), 250);
}

TEST_F(GameOptions, WatchBestShowsOnlyWithABestRunAndWatchesItOnThePlayScreen) {
  Open({}, true);
  h().Step(1);
  EXPECT_FALSE(testing::FindButton(h(), "WATCH BEST")) << "the developer screen, no best run";
  struct Case {
    const char* name;
    bool debug;
    std::function<void()> choose;
  };
  // The first two rows have debug mode off, where the scene would otherwise go straight to play,
  // so only the best run can hold it there.
  const Case cases[] = {
      {"the button", false, [this] { ASSERT_TRUE(testing::TapButton(h(), "WATCH BEST")); }},
      {"W", false, [this] { testing::TapKey(h(), int(KeyCode::W)); }},
      {"the button on the developer screen", true, [this] { ASSERT_TRUE(testing::TapButton(h(), "WATCH BEST")); }},
  };
  for (const Case& c : cases) {
    Open({}, c.debug);
    KeepBestRunOfAlpha();
    // Open loaded the scene before the run existed. This second load, with no step in between, is
    // the one that finds it.
    h().LoadScene("gameoptions");
    h().Step(1);
    EXPECT_EQ(Scene(), "gameoptions") << c.name << ": it stays to offer the run";
    EXPECT_TRUE(testing::FindLabel(h(), "YOUR BEST: 250")) << c.name;
    c.choose();
    h().Step(2);
    EXPECT_EQ(Scene(), "test1") << c.name;
    EXPECT_TRUE(STATE::currentTest1 && STATE::currentTest1->Watching()) << c.name;
  }
  // The same best run, but started with PLAY!: having one must not turn normal play into a replay.
  Open({}, false);
  KeepBestRunOfAlpha();
  h().LoadScene("gameoptions");
  h().Step(1);
  ASSERT_TRUE(testing::TapButton(h(), "PLAY!"));
  h().Step(2);
  EXPECT_TRUE(STATE::currentTest1 && !STATE::currentTest1->Watching()) << "PLAY! plays";
}

}  // namespace
}  // namespace qb
