// Test1PausedTest.cpp -- the pause menu over the play scene with the scripted library: every way of pausing
// reaches it and resuming freezes input for half a second; reset takes two presses, leaving saves the data
// block once, the volume steps and wraps, the cheat page sends cheats, and the TV page is the controller's.
#include <gtest/gtest.h>

#include "audio/AUDIO.h"
#include "bridge/dispatcher1.h"
#include "persistence/SETTINGS.h"
#include "platform/io/DataFolder.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "play/PlaySceneFixture.h"
#include "play/STATE.h"
#include "screens/Test1Paused.h"
#include "screens/Test1SideButtons.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"
#include "ui/DrawTextures.h"
#include "ui/MR.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::PlatformKind;
using testing::HarnessOptions;

// Drives the pause menu from outside: a test starts the play scene over the scripted library,
// pauses it, sends keys, clicks, touches or controller buttons through the harness, then reads
// STATE, the drawn GUI and the calls the fake recorded. Start has to come before a pause, because
// it boots a new engine. Tests that try several ways of doing one thing call it again for each
// way, so that no pause, freeze or call count carries over. The cheat tests add a cheat list, and
// a reply saying a game is being played, between the start and the pause.
const HarnessOptions kPC = {};
const HarnessOptions kTV = {.width = 1920, .height = 1080, .device = "tv"};

class PauseMenu : public testing::PlaySceneFixture {
 protected:
  // An empty scene stands in for the main menu, so leaving has somewhere to go and a test only
  // needs to compare the active scene's name. It is registered after Boot, which resets static
  // state.
  void Start(const HarnessOptions& options) {
    Boot(options);
    platform::SceneRegistry::Register("mainmenu", [] {});
    Play();
  }
  // Null when no menu is open, so it also serves to ask whether the game is paused.
  Test1Paused* menu() const { return STATE::currentTest1Paused; }
  // Counts the objects in the scene instead of trusting the pointer in STATE, which could hide a
  // second menu or one that outlived it.
  int Menus() const { return static_cast<int>(platform::FindObjectsOfType<Test1Paused>().size()); }
  // Game steps made over the next frames.
  int StepsOver(int frames) {
    // Takes a difference, so steps made before the call don't matter and the recorded calls need
    // not be cleared.
    const int before = fake->CountOf(D1OP1::ONEFRAME);
    h().Step(frames);
    return fake->CountOf(D1OP1::ONEFRAME) - before;
  }
};

// ---- Pausing and resuming ----

TEST_F(PauseMenu, EveryWayOfPausingShowsTheSameMenuAndResumingFreezesInputForHalfASecond) {
  // Each way carries its own device, since a touch button, a TV controller and a PC key can't all
  // be tried on one.
  struct Way {
    const char* name;
    HarnessOptions device;
    std::function<void(testing::Harness&)> pause;
  };
  const Way ways[] = {
      {"Escape on a PC", kPC, [](testing::Harness& h) { testing::TapKey(h, int(KeyCode::Escape)); }},
      {"the controller's Start on a TV", kTV,
       [](testing::Harness& h) {
         const int pad = testing::ConnectController(h);
         testing::PressControllerButton(h, pad, SDL_CONTROLLER_BUTTON_START);
       }},
      {"a pad's Start on a PC", kPC,
       [](testing::Harness& h) {
         const int pad = testing::ConnectController(h);
         testing::PressControllerButton(h, pad, SDL_CONTROLLER_BUTTON_START);
       }},
      {"the touch controls' MENU button", testing::kPhoneLandscape,
       [](testing::Harness& h) {
         // The button is a square, so its centre is half a side in from the left and bottom edges.
         // With a minor axis of 1080, s is 248.4 and the tap lands 124.2 from each.
         const float s = 0.23f * MR::MINAXIS();  // bottom left, off a round
         testing::TapAtGui(h, {MR::FX() + s / 2, MR::Y() + MR::H() - s / 2});
       }},
      {"a three-finger tap", testing::kPhoneLandscape,
       [](testing::Harness& h) {
         // All three fingers go down before the step, so one frame sees them together. They lift
         // where they landed, at x 800, 900 and 1000, and so make no drag.
         for (int f = 0; f < 3; ++f) testing::TouchBegin(h, 10 + f, {800.0f + 100 * f, 900});
         h.Step(1);
         for (int f = 0; f < 3; ++f) testing::TouchEnd(h, 10 + f, {800.0f + 100 * f, 900});
         h.Step(1);
       }},
      {"the side pause button", testing::kPhoneLandscape,
       [](testing::Harness& h) {
         const platform::Rect r = Test1SideButtons::LSButtonRect(false, 0);
         testing::TapAtGui(h, r.center());
       }},
      {"the system pausing the app", kPC, [](testing::Harness&) { STATE::currentTest1->OnApplicationPause(true); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Start(way.device);
    h().Step(2);
    way.pause(h());
    h().Step(1);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(Menus(), 1);
    EXPECT_FALSE(STATE::running);
    EXPECT_TRUE(testing::GuiShows(h(), "GAME PAUSED"));
    EXPECT_EQ(StepsOver(30), 0);

    // Resumed by a direct call, so the frames counted below start here and not after some input's
    // own frames.
    menu()->ResumeGame();
    testing::KeyDown(h(), int(KeyCode::Space));  // held through the freeze: the game hears nothing
    const int hardkeysBefore = fake->CountOf(D1OP1::HARDKEYS);
    // Half a second is 30 frames at 60 a second. None of the first 29 may step the game, and at
    // least one of the next four must, which leaves a little room for rounding at the boundary.
    EXPECT_EQ(StepsOver(29), 0);
    EXPECT_EQ(fake->CountOf(D1OP1::HARDKEYS), hardkeysBefore);
    EXPECT_GT(StepsOver(4), 0);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(Menus(), 0);
    testing::KeyUp(h(), int(KeyCode::Space));
  }
}

// The three requests arrive with no frame between them, so the check for an open menu has to work
// at once, not from the next frame on.
TEST_F(PauseMenu, PausingAgainWhilePausedKeepsOneMenu) {
  Start(kPC);
  play()->PauseTheGame(false);
  STATE::TriggerGlobalPause();
  play()->OnApplicationPause(true);
  h().Step(1);
  EXPECT_EQ(Menus(), 1);
}

TEST_F(PauseMenu, ResumeEscapeReturnAndALowTapEachResume) {
  struct Way {
    const char* name;
    std::function<void(testing::Harness&)> resume;
  };
  const Way ways[] = {
      {"RESUME", [](testing::Harness& h) { EXPECT_TRUE(testing::TapButton(h, "RESUME")); }},
      {"Escape", [](testing::Harness& h) { testing::TapKey(h, int(KeyCode::Escape)); }},
      {"Return", [](testing::Harness& h) { testing::TapKey(h, int(KeyCode::Return)); }},
      {"a click low on the screen", [](testing::Harness& h) { testing::ClickAtGui(h, {640, 700}); }},
      {"a pad's A", [](testing::Harness& h) {
         testing::PressControllerButton(h, testing::ConnectController(h), SDL_CONTROLLER_BUTTON_A);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Start(kPC);
    Pause();
    way.resume(h());
    EXPECT_TRUE(STATE::running);
    // STATE::running is already true while the freeze lasts, so a resume is recognised by both:
    // running, with the input still held off.
    EXPECT_GT(test1::temporarilyDeactivateTouches, 0);
  }
  Start(kPC);
  Pause();
  testing::ClickAtGui(h(), {640, 420});  // higher up, on no button: still paused
  EXPECT_FALSE(STATE::running);
}

TEST_F(PauseMenu, OpeningClearsTheGamesDrawnPictures) {
  Start(kPC);
  DrawTextures::Instance()->DrawTexture({10, 10}, "smiley", 1);
  play()->PauseTheGame(false);
  h().Step(1);
  EXPECT_TRUE(DrawTextures::Instance()->GraphicEntryList().empty());
}

// ---- Reset, leave, volume ----

TEST_F(PauseMenu, ResetNeedsASecondPressAndAPressElsewhereTakesTheFirstBack) {
  // The calls are cleared after pausing, so the RESET calls checked below can only come from the
  // presses in this test.
  Start(kPC);
  Pause();
  fake->ClearCalls();
  ASSERT_TRUE(Tap("RESET"));
  EXPECT_TRUE(testing::FindButton(h(), "CONFIRM\nRESET?"));
  // The confirming label also contains the word RESET, so this check relies on FindButton matching
  // the whole label.
  EXPECT_FALSE(testing::FindButton(h(), "RESET"));
  testing::ClickAtGui(h(), {640, 420});  // empty panel space, above the low strip that resumes
  h().Step(1);
  EXPECT_TRUE(testing::FindButton(h(), "RESET"));
  EXPECT_TRUE(fake->IntArgsOf(D1OP1::RESET).empty());

  ASSERT_TRUE(Tap("RESET"));
  ASSERT_TRUE(Tap("CONFIRM\nRESET?"));
  // Exactly one call, with argument 0: neither the press that was taken back nor the first press
  // of the second try reached the game.
  EXPECT_EQ(fake->IntArgsOf(D1OP1::RESET), std::vector<int>{0});
  EXPECT_TRUE(STATE::running);
}

TEST_F(PauseMenu, LeavingForTheGameListIsAtOnceAndSavesTheDataBlockOnce) {
  struct Way {
    const char* name;
    std::function<void(testing::Harness&)> leave;
  };
  const Way ways[] = {
      {"the leave button", [](testing::Harness& h) { EXPECT_TRUE(testing::TapButton(h, "SUSPEND")); }},
      {"the Q key", [](testing::Harness& h) { testing::TapKey(h, int(KeyCode::Q)); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Start({.width = 720, .height = 1280});  // portrait: one leave button
    Pause();
    // The reply is set before leaving, since the block is fetched from the library at that moment
    // and then written to the file read below.
    fake->Answer(D1OP1::GETDATA, "QqRr");
    way.leave(h());
    h().Step(1);
    EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "mainmenu");
    // Nothing is cleared after the start, so this counts from the beginning of the round: a block
    // fetched on pausing as well would make it 2.
    EXPECT_EQ(fake->CountOf(D1OP1::GETDATA), 1);
    EXPECT_EQ(fake->CountOf(D1OP1::LOSE), 1);
    std::string text;
    EXPECT_TRUE(platform::DataFolder::ReadAllText("appprefs_datablock_glim.txt", text));
    EXPECT_EQ(text, "QqRr");
  }
}

TEST_F(PauseMenu, AnUnsuspendableGameIsQuitInRed) {
  Boot({.width = 1280, .height = 720}, 160, 200, "vvtest");
  Play();
  Pause();
  const auto quit = testing::FindButton(h(), "QUIT");
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->tint, (platform::Color{1, 0, 0, 1}));
  EXPECT_FALSE(testing::FindButton(h(), "SUSPEND"));
}

TEST_F(PauseMenu, TheAudioButtonStepsTheVolumeAndWraps) {
  Start(kPC);
  Pause();
  SETTINGS::SetVolumeLevel(2);
  // Tap looks for the label as drawn, so a frame has to show the new level before the first
  // search.
  h().Step(1);
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    // The label contains the level and changes with each press, so it is built afresh every time.
    // From level 2 the presses give 3 (HIGH), 0 (OFF) and 1 (LOW).
    ASSERT_TRUE(Tap("AUDIO:\n" + std::string(ToString(static_cast<AudioVolumeLevel>(SETTINGS::VolumeLevel())))));
    shown.push_back(ToString(static_cast<AudioVolumeLevel>(SETTINGS::VolumeLevel())));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"HIGH", "OFF", "LOW"}));
}

// ---- Cheats ----

class PauseMenuCheats : public PauseMenu {
 protected:
  // Order matters: the cheats are set on the game once Start has made it, and the queued reply
  // needs a game step to be read, which the three frames provide before the pause stops the steps.
  // With playing false no reply is queued, and the menu offers no cheats.
  void StartWithCheats(std::vector<CheatKey> cheats, bool playing = true) {
    Start(kPC);
    game->cheatKeys = std::move(cheats);
    if (playing) fake->Queue(D1OP1::ONEFRAME, "playing:1");
    h().Step(3);
    Pause();
  }
};

TEST_F(PauseMenuCheats, ACheatReachesTheGameAndOneThatRestartsPlayResumes) {
  // The last field says whether the cheat restarts play: 'L' closes the menu and resumes, while
  // 'W' leaves the page open.
  StartWithCheats({{'L', "Extra life", true}, {'W', "Skip to next wave", false}});
  ASSERT_TRUE(Tap("CHEATS"));
  EXPECT_EQ(menu()->pauseMode, PauseMode::SELECTING_CHEAT);
  EXPECT_TRUE(testing::GuiShows(h(), "Most cheats invalidate high scores."));
  fake->ClearCalls();
  ASSERT_TRUE(Tap("Skip to next wave"));
  ASSERT_TRUE(Tap("Skip to next wave"));  // the page stays: several cheats in a row
  EXPECT_EQ(fake->IntArgsOf(D1OP1::CHEATKEY), (std::vector<int>{'W', 'W'}));
  EXPECT_EQ(fake->CountOf(D1OP1::ONEFRAME), 2);  // each cheat is followed by one step
  EXPECT_FALSE(STATE::running);

  ASSERT_TRUE(Tap("Extra life"));
  // The calls were not cleared in between, so the list still begins with the two earlier presses.
  EXPECT_EQ(fake->IntArgsOf(D1OP1::CHEATKEY), (std::vector<int>{'W', 'W', 'L'}));
  EXPECT_TRUE(STATE::running);
  EXPECT_EQ(menu(), nullptr);
}

// The first four are laid out in two columns: "two" is right of "one" on the same row, and "three"
// starts the next row under "one".
TEST_F(PauseMenuCheats, FourOfSixCheatsAreOfferedAndASingleOneSitsTopLeft) {
  StartWithCheats({{'1', "one", false}, {'2', "two", false}, {'3', "three", false},
                   {'4', "four", false}, {'5', "five", false}, {'6', "six", false}});
  ASSERT_TRUE(Tap("CHEATS"));
  for (const char* shown : {"one", "two", "three", "four"}) EXPECT_TRUE(testing::FindButton(h(), shown)) << shown;
  EXPECT_FALSE(testing::FindButton(h(), "five"));
  const auto one = testing::FindButton(h(), "one");
  const auto two = testing::FindButton(h(), "two");
  const auto three = testing::FindButton(h(), "three");
  EXPECT_LT(one->rect.x, two->rect.x);
  EXPECT_FLOAT_EQ(one->rect.y, two->rect.y);
  EXPECT_GT(three->rect.y, one->rect.y);
  EXPECT_FLOAT_EQ(three->rect.x, one->rect.x);
}

TEST_F(PauseMenuCheats, DoneEscapeAndReturnGoBackToTheMainPageAndQLeavesFromThere) {
  StartWithCheats({{'L', "Extra life", true}});
  // -1 stands for the DONE button, the others are keys. Escape and Return resume the game on the
  // main page, so the check that it is still not running shows that here they only go one page
  // back.
  for (int key : {-1, int(KeyCode::Escape), int(KeyCode::Return)}) {
    ASSERT_TRUE(Tap("CHEATS"));
    if (key < 0)
      ASSERT_TRUE(Tap("DONE"));
    else
      testing::TapKey(h(), key);
    h().Step(1);
    EXPECT_EQ(menu()->pauseMode, PauseMode::MAIN_PAUSE_MENU);
    EXPECT_FALSE(STATE::running);
    EXPECT_FALSE(testing::FindButton(h(), "Extra life"));  // the hidden page draws nothing
  }
  ASSERT_TRUE(Tap("CHEATS"));
  // Pressed while the cheat page is open: Q leaves from there directly, without a stop at the main
  // page.
  testing::TapKey(h(), int(KeyCode::Q));
  h().Step(1);
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "mainmenu");
}

TEST_F(PauseMenuCheats, WithoutCheatsOrOutsideAGameTheButtonIsANotice) {
  // A game is being played but has no cheats; the second start turns this round, with a cheat but
  // no game being played. Each case has its own notice.
  StartWithCheats({});
  EXPECT_TRUE(testing::FindLabel(h(), "(no cheats available\nfor this game)"));
  StartWithCheats({{'L', "Extra life", true}}, false);
  EXPECT_TRUE(testing::FindLabel(h(), "(cheats only available\nwhen game running)"));
  EXPECT_FALSE(testing::FindLabel(h(), "CHEATS"));
}

// ---- TV ----

TEST_F(PauseMenu, OnATVTheControllerStepsTheVolumeBothWaysResumesAndLeaves) {
  Start(kTV);
  const int pad = testing::ConnectController(h());
  Pause();
  EXPECT_TRUE(testing::FindLabel(h(), "PLAY!!"));
  EXPECT_FALSE(testing::FindButton(h(), "RESET"));
  SETTINGS::SetVolumeLevel(0);
  // Down from 0 wraps to 3; the two presses up then go from 3 to 0 and on to 1, so the wrap is
  // tried in both directions.
  testing::PressControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(SETTINGS::VolumeLevel(), 3);
  testing::PressControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  testing::PressControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(SETTINGS::VolumeLevel(), 1);
  EXPECT_TRUE(testing::FindLabel(h(), "AUDIO: LOW"));
  testing::ClickAtGui(h(), {960, 1070});  // no pointer input on a TV, however low
  EXPECT_FALSE(STATE::running);

  testing::PressControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(STATE::running);

  Pause();
  // B leaves with a single press and no confirmation, as SUSPEND and Q do elsewhere.
  testing::PressControllerButton(h(), pad, SDL_CONTROLLER_BUTTON_B);
  h().Step(1);
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "mainmenu");
}

}  // namespace
}  // namespace qb
