// mainmenuTest.cpp -- the main menu: its rectangles on portrait, landscape and TV screens, its start-up
// (visit count, the scroll offset kept across visits), the ways to choose a game and to leave, the double
// tap, the details panel and its live demo, the new-game marks and the TV column.
#include "screens/mainmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "MainMenuFixture.h"
#include "bridge/RunJournal.h"
#include "platform/io/DataFolder.h"
#include "support/RecordedJournal.h"
#include "persistence/SETTINGS.h"
#include "platform/gui/Gui.h"
#include "persistence/Statistics.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Prefs.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "play/AttractMode.h"
#include "presentation/PresentationSurface2.h"
#include "support/GuiQuery.h"
#include "play/STATE.h"
#include "screens/ThreeTouchTimerToggleEnableAll.h"
#include "support/HarnessInput.h"
#include "ui/AttentionGetter.h"
#include "ui/BuildDate.h"
#include "ui/LAZY.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::Rect;
using testing::HarnessOptions;

// Checks the main menu in a booted app by reading its rectangles and scroll position, the items
// drawn in the last GUI pass and the name of the active scene. Most tests call Open with a screen
// and a list of game names, send an input and step some frames before they look, since a scene
// change or a redraw can come a frame or more after the input. What the menu takes up at its
// start, such as the scroll offset or a best run, has to be stored before the load. For that
// reason the best-run fixture leaves loading the menu to its tests.
constexpr platform::PlatformKind kAndroid = platform::PlatformKind::Android;

// Allows 0.05 of a pixel on each side, because the rectangles are products of float fractions such
// as 0.14 of the width.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.05f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.05f) << what;
}

class MainMenu : public testing::MainMenuFixture {
 protected:
  // Builds distinct names from a letter for the tens and a digit for the units: 0 gives GameA0, 13
  // gives GameB3 and 39 gives GameD9. A count of 0 gives an empty list. The letters run out after
  // 260 names.
  static std::vector<std::string> Names(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("Game" + std::string(1, char('A' + i / 10)) + std::to_string(i % 10));
    return names;
  }
};

// ---- Layout ----

TEST_F(MainMenu, OnAPortraitPhoneTheBandsListDetailsAndPlayFallWhereTheTableSays) {
  Open({.width = 1080, .height = 1920, .device = "touch", .platform = kAndroid}, {"Alpha", "Bolt"});
  const mainmenu& m = menu();
  // In portrait the panel is the full 1080 wide, and one band is 0.14 of that, 151.2. Title,
  // options and social take a band each, which leaves 1920 - 453.6 = 1466.4 for the list and the
  // details. Play is two bands high, beside options and social.
  EXPECT_FLOAT_EQ(m.listItemYSpacing, 90);
  ExpectRect(m.r_title, {0, 0, 1080, 151.2f}, "title");
  ExpectRect(m.r_mainlist, {0, 151.2f, 540, 1466.4f}, "list");
  // Two rows of 90 plus one and a half rows of margin make 315. Half a row of it lies above the
  // first row, so row 1 starts at 1.5 * 90 = 135.
  ExpectRect(m.r_listinternal, {0, 0, 540, 90 * 3.5f}, "list content");
  ExpectRect(m.r_appdetails, {540, 151.2f, 540, 1466.4f}, "details");
  // The details rectangle drawn in by 21.6 on all four sides, so 43.2 less in width and in height.
  ExpectRect(m.r_appdetailtext, {561.6f, 172.8f, 496.8f, 1423.2f}, "details text");
  ExpectRect(m.r_options, {0, 1617.6f, 540, 151.2f}, "options");
  ExpectRect(mainmenu::r_social(), {0, 1768.8f, 540, 151.2f}, "social");
  ExpectRect(mainmenu::r_play(), {540, 1617.6f, 540, 302.4f}, "play");
  ExpectRect(m.RowRect(1), {45, 135, 405, 90}, "row 1");
  // Two icons 0.9 of the row high with three equal gaps.
  ExpectRect(m.r_social_n(1), {2 * 89.28f + 136.08f, 1768.8f + 7.56f, 136.08f, 136.08f}, "social slot 1");
}

TEST_F(MainMenu, OnALandscapeScreenTheMenuIsTheCentredPanelAndOnATvTheListReachesTheBottom) {
  Open({.width = 1280, .height = 720}, {"Alpha"});
  // The panel is 0.7 of the height, 504, centred at x = 388. A band is then 70.56 and the list is
  // 508.32 high, with the same three bands taken off as in portrait.
  const float W = 0.7f * 720, X = (1280 - W) / 2;
  ExpectRect(menu().r_title, {X, 0, W, 0.14f * W}, "title");
  ExpectRect(menu().r_mainlist, {X, 0.14f * W, 0.5f * W, 720 - 0.42f * W}, "list");
  ExpectRect(mainmenu::r_play(), {X + 0.5f * W, 720 - 0.28f * W, 0.5f * W, 0.28f * W}, "play");

  Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha"});
  // The panel is 756 wide here. The list runs down to 1080, which pushes the options row off the
  // screen, while the details still give up three bands and end at a height of 762.48.
  const float tvW = 0.7f * 1080;
  EXPECT_NEAR(menu().r_mainlist.yMax(), 1080, 0.05f);
  EXPECT_NEAR(menu().r_options.y, 1080, 0.05f) << "below the screen";
  EXPECT_NEAR(menu().r_appdetails.height, 1080 - 0.42f * tvW, 0.05f);
}

TEST_F(MainMenu, TheLayoutFollowsARotationButNotDuringADrag) {
  Open({.width = 1080, .height = 1920, .device = "touch", .platform = kAndroid}, {"Alpha"});
  // The finger must be down before the resize, since it is the held touch that keeps the old
  // layout.
  testing::TouchBegin(h(), 1, {100, 1000});
  h().Step(1);
  h().Resize(1920, 1080);
  h().Step(1);
  EXPECT_FLOAT_EQ(menu().r_title.width, 1080) << "held: the old layout stays";
  testing::TouchEnd(h(), 1, {100, 1000});
  // Once the finger is up the layout catches up: the screen is now landscape, so the title is 0.7
  // * 1080 = 756 wide.
  h().Step(2);
  EXPECT_FLOAT_EQ(menu().r_title.width, 0.7f * 1080);
}

// ---- Start-up and leaving ----

TEST_F(MainMenu, EachVisitIsCountedAndTheListComesBackAtTheOffsetItWasLeftAt) {
  Boot({});
  UseFakeGames(Names(40));
  platform::SceneRegistry::Register("elsewhere", [] {});
  dispatcher1::set_currentgameindex(5);  // row 5 lies inside the view at either offset below
  platform::Prefs::SetFloat(mainmenu::s_ScrollPositionKey, 100);
  // Only the difference is checked, so visits counted earlier do not matter.
  const int visits = Statistics::MainmenuVisits();
  h().LoadScene("mainmenu");
  h().Step(5);
  EXPECT_EQ(Statistics::MainmenuVisits(), visits + 1);
  EXPECT_FLOAT_EQ(menu().mainlistScrollPosition.y, 100);

  const platform::Vector2 grip = testing::GuiToPointer({500, 400});
  testing::PointerDown(h(), grip);
  h().Step(1);
  testing::PointerMove(h(), {grip.x, grip.y + 20});  // up by 20: the list moves 60 the other way
  h().Step(1);
  testing::PointerUp(h(), {grip.x, grip.y + 20});
  h().Step(1);
  h().LoadScene("elsewhere");
  // Read straight after the load, without a step: by the time the menu has been left, its offset
  // is in the store. The drag took it from 100 to 160.
  EXPECT_FLOAT_EQ(platform::Prefs::GetFloat(mainmenu::s_ScrollPositionKey), 160);
  h().LoadScene("mainmenu");
  h().Step(5);
  EXPECT_FLOAT_EQ(menu().mainlistScrollPosition.y, 160);
}

TEST_F(MainMenu, ReturnOrLeftControlChoosesTheGameAndEscapeAsksToQuit) {
  // Choosing leaves the menu, so each key starts from a freshly opened one.
  for (KeyCode key : {KeyCode::Return, KeyCode::LeftControl}) {
    Open({}, {"Alpha", "Bolt"});
    testing::TapKey(h(), int(key));
    EXPECT_EQ(Scene(), "gameoptions") << int(key);
  }
  Open({}, {"Alpha"});
  testing::TapKey(h(), int(KeyCode::Escape));
  EXPECT_EQ(Scene(), "quitapp");
}

TEST_F(MainMenu, WithAnEmptyListChoosingStaysInTheMenu) {
  Open({}, {});
  testing::TapKey(h(), int(KeyCode::Return));
  ASSERT_TRUE(testing::TapButton(h(), "PLAY!"));
  h().Step(1);
  EXPECT_EQ(Scene(), "mainmenu");
  // With no rows there is nothing to scroll to, so the offset must not become positive. Zero and
  // below are both accepted.
  EXPECT_LE(menu().mainlistScrollPosition.y, 0);
}

// A tap on another row makes it current; a second tap on it within 0.3 s plays, a later one does not.
TEST_F(MainMenu, ADoubleTapWithinThreeTenthsOfASecondOnTheCurrentRowPlays) {
  Open({.device = "touch", .platform = kAndroid}, {"Alpha", "Bolt", "Cleo"});
  // Starts on row 0, so that the first tap on row 1 changes the current game instead of counting
  // as a tap on the current one.
  dispatcher1::set_currentgameindex(0);
  testing::TapAtGui(h(), RowCentre(1));
  EXPECT_EQ(dispatcher1::currentgameindex(), 1);
  h().Step(20);  // a third of a second later
  // Too late to pair with the first tap, since 20 frames exceed the 18 that 0.3 s lasts at 60 a
  // second. It does start a new interval, and the next tap falls within that one.
  testing::TapAtGui(h(), RowCentre(1));
  h().Step(1);
  EXPECT_EQ(Scene(), "mainmenu");
  testing::TapAtGui(h(), RowCentre(1));  // two frames after the last tap
  h().Step(2);  // the next frame chooses, the one after loads
  EXPECT_EQ(Scene(), "gameoptions");
}

TEST_F(MainMenu, TappingARowSendsThirtySmileysTowardsPlay) {
  Open({.device = "touch", .platform = kAndroid}, {"Alpha", "Bolt"});
  testing::TapAtGui(h(), RowCentre(1));
  const auto bursts = platform::FindObjectsOfType<AttentionGetter>();
  // A single tap makes a single burst; the size check also guards the bursts[0] lookups below.
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0]->particles.size(), 30u);
  const Rect play = mainmenu::r_play();
  // The burst's own position is the point the smileys head for, given in the same coordinates as
  // the GUI rectangles: the centre of the play button.
  const platform::Vector3 target = bursts[0]->transform().position();
  EXPECT_FLOAT_EQ(target.x, play.x + play.width / 2);
  EXPECT_FLOAT_EQ(target.y, play.y + play.height / 2);
}

TEST_F(MainMenu, TheVersionLabelShowsInDebugModeOnLandscapeScreensOnly) {
  struct Case {
    HarnessOptions options;
    bool debug;
    bool shown;
  };
  const Case cases[] = {
      {{}, false, false},
      {{}, true, true},
      {{.width = 720, .height = 1280}, true, false},
  };
  for (const Case& c : cases) {
    Open(c.options, {"Alpha"});
    STATE::DebugModeEnabled = c.debug;
    // Open has already built the menu with the flag as it was before. The label is decided when
    // the menu is built, so the scene is loaded again with the flag set.
    h().LoadScene("mainmenu");
    h().Step(1);
    EXPECT_EQ(platform::FindObjectsOfType<BuildDate>().size(), c.shown ? 1u : 0u) << c.options.width << c.debug;
  }
}

TEST_F(MainMenu, OnATvTheDeveloperGestureWaitsOnTheMenu) {
  Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha"});
  EXPECT_NE(menu().sceneObject()->GetComponent<ThreeTouchTimerToggleEnableAll>(), nullptr);
  // The same menu on a device that is not a TV must not carry the component.
  Open({}, {"Alpha"});
  EXPECT_EQ(menu().sceneObject()->GetComponent<ThreeTouchTimerToggleEnableAll>(), nullptr);
}

// ---- Details panel ----

TEST_F(MainMenu, TheDetailsPanelTogglesBetweenTheDemoAndTheGamesText) {
  Open({}, {"Alpha"});
  // The click below toggles, so the result is only meaningful from a known start.
  ASSERT_EQ(SETTINGS::GetDetailsType(), DetailsType::ATTRACT);
  EXPECT_TRUE(testing::GuiShows(h(), "Tap above for game details"));
  const Rect details = menu().r_appdetails;
  testing::ClickAtGui(h(), {details.x + details.width / 2, details.y + details.height / 3});
  EXPECT_EQ(SETTINGS::GetDetailsType(), DetailsType::APPINFO);
  // The setting changes with the click itself, but the new text is looked for only after another
  // frame has been drawn.
  h().Step(1);
  EXPECT_TRUE(testing::GuiShows(h(), "Tap above for attract mode"));
  EXPECT_TRUE(testing::GuiShows(h(), "Game details:"));
  EXPECT_TRUE(testing::GuiShows(h(), "Stats:\n0/0"));

  Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha"});
  // The first half left the setting at APPINFO, so this confirms that the new boot starts from the
  // demo again. On a TV there is no hint to tap, and the controller's X button does the toggling.
  ASSERT_EQ(SETTINGS::GetDetailsType(), DetailsType::ATTRACT);
  EXPECT_FALSE(testing::GuiShows(h(), "Tap above"));
  testing::PressControllerButton(h(), testing::ConnectController(h()), SDL_CONTROLLER_BUTTON_X);
  EXPECT_EQ(SETTINGS::GetDetailsType(), DetailsType::APPINFO);
}

// The first game's title stands still until the demo's presses start a round, which takes up to about two
// seconds of its random input; four seconds always shows the round moving.
TEST_F(MainMenu, TheDemoOfTheRealGameMovesInTheDetailsPanel) {
  Boot({});
  UseRealLibrary();
  dispatcher1::ReloadGameList();
  h().LoadScene("mainmenu");
  h().Step(30);
  // The demo and its surface must both exist before their texture is read below.
  ASSERT_TRUE(menu().attractMode && menu().attractMode->ps);
  // Kept as the reference picture. The 240 frames that follow are the four seconds named above, at
  // 60 a second.
  const auto before = menu().attractMode->ps->t2d()->GetPixels32();
  h().Step(240);
  EXPECT_NE(menu().attractMode->ps->t2d()->GetPixels32(), before);
  // Without this flag the bounds checks in the loop would pass unnoticed if the demo's texture
  // were never drawn.
  bool drawn = false;
  const platform::Rect panel = menu().r_appdetails;
  for (const auto& item : platform::Gui::LastPassItems()) {
    if (item.texture != menu().attractMode->ps->t2d()) continue;
    drawn = true;
    // Widened on this landscape screen, but kept inside the panel.
    EXPECT_GE(item.rect.x, panel.x);
    EXPECT_LE(item.rect.xMax(), panel.xMax() + 0.5f);
  }
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(AttractMode::IsRunning());
  platform::SceneRegistry::Register("elsewhere", [] {});
  // Leaving the menu must also end the demo, or it would go on running behind the next scene.
  h().LoadScene("elsewhere");
  EXPECT_FALSE(AttractMode::IsRunning());
}

// ---- New games ----

// A visible new game needs no arrow; otherwise arrows point to the new games above and below the view.
TEST_F(MainMenu, ArrowsPointToNewGamesOnlyWhenNoneIsInView) {
  const std::vector<std::string> names = Names(40);
  struct Case {
    int current;
    std::vector<int> neverLaunched;
    bool up, down;
  };
  // Forty games do not fit in the view, so the current row decides which end is visible. With row
  // 20 current both ends are out of view and both arrows are due. In the first row game 39 is new
  // and hidden too, but the visible game 1 suppresses its arrow.
  const Case cases[] = {
      {0, {1, 39}, false, false},  // game 1 is in view
      {0, {39}, false, true},
      {39, {0}, true, false},
      {20, {0, 39}, true, true},
  };
  for (const Case& c : cases) {
    Open({}, names);
    // Tallies a launch for every game not listed in the case, so that exactly the listed ones
    // still count as new.
    for (int i = 0; i < 40; ++i)
      if (std::find(c.neverLaunched.begin(), c.neverLaunched.end(), i) == c.neverLaunched.end())
        Statistics::TallySingleLaunch(dispatcher1::GetGameByIndex(i)->appsku);
    dispatcher1::set_currentgameindex(c.current);
    // Gives the view a few frames to follow the cursor to its new row before the arrows are read.
    h().Step(5);
    bool up = false, down = false;
    for (const auto& item : platform::Gui::LastPassItems()) {
      // The null test keeps items drawn without a texture from counting as arrows if the arrow's
      // own texture were null.
      up |= item.texture && item.texture == LAZY::t2d_new_game_up();
      down |= item.texture && item.texture == LAZY::t2d_new_game_down();
    }
    EXPECT_EQ(up, c.up) << "current " << c.current;
    EXPECT_EQ(down, c.down) << "current " << c.current;
  }
}

// ---- The demo of the player's best run ----

// The real library's Glim under the cursor, with this kept as its best run (and its score in the store).
class MainMenuBestRun : public MainMenu {
 protected:
  static constexpr int kSteps = 150;
  // Looks Glim up by its sku, because its place in the list depends on the library. It stops short
  // of loading the menu: each test first stores the run that the menu should find.
  void SetUp() override {
    Boot({});
    UseRealLibrary();
    dispatcher1::ReloadGameList();
    for (int i = 0; i < dispatcher1::MaxGames(); ++i)
      if (dispatcher1::GetGameByIndex(i)->appsku == "glim") dispatcher1::set_currentgameindex(i);
    glim = dispatcher1::currentgame();
    ASSERT_TRUE(glim && glim->appsku == "glim");
  }
  // Writes the two halves of a best run, the journal in the data folder and the score in the
  // preferences, both under Glim's sku. The bytes are stored as given, so a test can also pass a
  // damaged or foreign journal.
  void KeepBestRun(const std::string& bytes, int score) {
    ASSERT_TRUE(platform::DataFolder::WriteAllText(RunJournal::BestRunFileName("glim"), bytes));
    platform::Prefs::SetInt(RunJournal::BestRunScoreKey("glim"), score);
  }
  // Needs a loaded menu. Call it afresh after each load instead of keeping the reference, which
  // belongs to the menu that was current then.
  AttractMode& demo() { return *menu().attractMode; }
  Zelk2DGame* glim = nullptr;
};

TEST_F(MainMenuBestRun, ThePanelReplaysThePlayersRunStepForStepAndAgainWithItsScore) {
  const testing::RecordedJournal run = testing::RecordJournal(glim->gameno(), "glim", 160, 200, kSteps);
  KeepBestRun(run.bytes, 1234);
  h().LoadScene("mainmenu");
  ASSERT_TRUE(demo().ShowsBestRun());
  int compared = 0, last = -1;
  // Twice the run's length with 20 spare frames each time, 340 in all, leaves room for a full
  // replay and most of a second one.
  for (int frame = 0; frame < 2 * (kSteps + 20); ++frame) {
    const int played = demo().bestRunPlayer->StepsPlayed();
    // A frame need not advance the replay, so a picture is compared only when the step count has
    // changed. After n steps the screen must match pictures[n - 1], and at 0 there is nothing to
    // compare yet.
    if (played != last && played > 0) {
      ASSERT_EQ(testing::WorkBufferHash(160, 200), run.pictures[played - 1]) << "step " << played;
      ++compared;
    }
    last = played;
    h().Step(1);
  }
  // One pass gives at most 150 comparisons, so more than 155 can only be reached by starting
  // again.
  EXPECT_GT(compared, kSteps + 5) << "the run played out and started again";
  EXPECT_TRUE(testing::FindLabel(h(), "YOUR BEST: 1234"));
  EXPECT_FALSE(testing::FindLabel(h(), "Attract Mode"));
}

TEST_F(MainMenuBestRun, MovingToAGameWithoutABestRunPlaysItAtRandomAndBackAgainTheRun) {
  const testing::RecordedJournal run = testing::RecordJournal(glim->gameno(), "glim", 160, 200, kSteps);
  KeepBestRun(run.bytes, 1234);
  h().LoadScene("mainmenu");
  const int glimIndex = dispatcher1::currentgameindex();
  // Any other game will do, as none but Glim has a kept run: index 1 if Glim is first, otherwise
  // index 0.
  dispatcher1::set_currentgameindex(glimIndex == 0 ? 1 : 0);
  h().Step(4);
  EXPECT_FALSE(demo().ShowsBestRun());
  EXPECT_FALSE(testing::FindLabel(h(), "YOUR BEST: 1234"));
  dispatcher1::set_currentgameindex(glimIndex);
  h().Step(4);
  ASSERT_TRUE(demo().ShowsBestRun());
  const int played = demo().bestRunPlayer->StepsPlayed();
  // Four frames after the return at most three steps have been played, so the run began anew
  // instead of going on from where it was left.
  EXPECT_LE(played, 3) << "from the run's start";
  EXPECT_EQ(testing::WorkBufferHash(160, 200), run.pictures[played - 1]) << "the other game's demo left no trace";
  EXPECT_TRUE(testing::FindLabel(h(), "YOUR BEST: 1234"));
}

TEST_F(MainMenuBestRun, ADamagedRunIsKeptAsideWithOneLineAndTheDemoPlaysAtRandom) {
  std::string bytes = testing::RecordJournal(glim->gameno(), "glim", 160, 200, kSteps).bytes;
  // Flips one bit in the middle of the journal. Its length stays the same, so the damage has to be
  // found from the content.
  bytes[bytes.size() / 2] ^= 0x40;
  KeepBestRun(bytes, 1234);
  // Has to exist before the load, since the menu reads the run while it starts and logs the line
  // then.
  platform::Log::Capture capture;
  h().LoadScene("mainmenu");
  h().Step(2);
  EXPECT_FALSE(demo().ShowsBestRun());
  EXPECT_TRUE(demo().ps) << "the random demo";
  // Counted after two more frames, so a message repeated on each frame would show up as well.
  EXPECT_EQ(capture.Count("best run file 'appprefs_bestrun_glim.qbrj' is damaged"), 1);
  EXPECT_FALSE(platform::DataFolder::Exists(RunJournal::BestRunFileName("glim")));
  bool keptAside = false;
  // The kept copy's name ends in a part that varies, so the folder is searched for the fixed
  // beginning.
  for (const auto& entry : std::filesystem::directory_iterator(platform::DataFolder::Path()))
    keptAside |= entry.path().filename().string().starts_with("appprefs_bestrun_glim.qbrj.damaged-");
  EXPECT_TRUE(keptAside);
  EXPECT_FALSE(platform::Prefs::HasKey(RunJournal::BestRunScoreKey("glim"))) << "the next game over keeps a new best";
}

TEST_F(MainMenuBestRun, TheRandomDemoSettingAndAnotherLibrarysRunKeepTheRandomDemo) {
  const testing::RecordedJournal run = testing::RecordJournal(glim->gameno(), "glim", 160, 200, kSteps);
  KeepBestRun(run.bytes, 1234);
  // The run stored above is valid, so the setting alone must be what keeps the random demo. It is
  // switched off again below, or it would hide the effect of the foreign run.
  SETTINGS::SetRandomDemoAlways(true);
  h().LoadScene("mainmenu");
  EXPECT_FALSE(demo().ShowsBestRun());
  EXPECT_FALSE(testing::FindLabel(h(), "YOUR BEST: 1234"));
  SETTINGS::SetRandomDemoAlways(false);
  // The same run, its header naming another build: the records without their end mark and checksum, finished again.
  std::string foreign = run.bytes.substr(0, run.bytes.size() - 5);
  const std::string build = RunJournal::LibraryBuild();
  // Zeros of the same length keep the rest of the header and the records in their places, so only
  // the build differs.
  foreign.replace(foreign.find(build), build.size(), std::string(build.size(), '0'));
  // Finishing the altered bytes gives them a matching end again. The run is then refused for its
  // build and not as damaged, which is why its file stays.
  KeepBestRun(journal::Finished(foreign), 1234);
  h().LoadScene("mainmenu");
  EXPECT_FALSE(demo().ShowsBestRun());
  EXPECT_TRUE(platform::DataFolder::Exists(RunJournal::BestRunFileName("glim"))) << "not damaged: left alone";
}

// ---- TV ----

TEST_F(MainMenu, OnATvTheOptionsColumnReplacesTheSocialRowAndTheAcceptButtonChooses) {
  Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha", "Bolt"});
  EXPECT_TRUE(testing::FindLabel(h(), "OPTIONS"));
  EXPECT_TRUE(testing::FindLabel(h(), "AUDIO:\nMEDIUM"));
  EXPECT_TRUE(testing::FindLabel(h(), "CHECK OUT MY\nOTHER GAMES!"));
  // The social row is recognised by its icon, which must be missing from everything drawn in the
  // last pass.
  for (const auto& item : platform::Gui::LastPassItems()) EXPECT_NE(item.texture, LAZY::t2d_facebook());
  testing::PressControllerButton(h(), testing::ConnectController(h()), SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Scene(), "gameoptions");
}

// The default device is not a TV, yet a connected controller's A button works as it does there.
TEST_F(MainMenu, OnAPcAPluggedInPadsAChoosesTheGame) {
  Open({}, {"Alpha", "Bolt"});
  testing::PressControllerButton(h(), testing::ConnectController(h()), SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Scene(), "gameoptions");
}

TEST_F(MainMenu, OnATvTheControllersBackButtonAsksToQuit) {
  // Opened anew with the TV options, where B does what Escape does on a keyboard.
  Open({.width = 1920, .height = 1080, .device = "tv"}, {"Alpha"});
  testing::PressControllerButton(h(), testing::ConnectController(h()), SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(Scene(), "quitapp");
}

}  // namespace
}  // namespace qb
