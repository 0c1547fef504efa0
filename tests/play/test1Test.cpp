// test1Test.cpp -- the play scene against the scripted library: the start sequence with the data block
// upload, where the picture lands on each kind of device, step timing and waits, pausing, and the data
// block and play time saved as the game finishes and changes them and whenever play ends.
#include <gtest/gtest.h>

#include <SDL_events.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "PlaySceneFixture.h"
#include "bridge/KeptRound.h"
#include "bridge/RunJournal.h"
#include "persistence/Statistics.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "presentation/PresentationSurface1.h"
#include "presentation/PresentationSurface2.h"
#include "support/GuiQuery.h"
#include "support/HarnessInput.h"
#include "ui/DrawTextures.h"

namespace qb {
namespace {

using platform::KeyCode;
using platform::PlatformKind;
using testing::HarnessOptions;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PlayScene : public testing::PlaySceneFixture {
 protected:
  std::string BlockPath() const { return h().dataDir() + "/appprefs_datablock_" + game->appsku + ".txt"; }
  testing::Harness& h() const { return *harness; }

  // The opcodes of every call to the library, in call order.
  std::vector<int> Opcodes() const {
    std::vector<int> ops;
    for (const auto& c : fake->Calls()) ops.push_back(c.opcode);
    return ops;
  }
};

// ---- Start ----

TEST_F(PlayScene, StartsTheGameInOrderAndUploadsTheDataBlockTwoCharactersAByte) {
  Boot({});
  {
    std::ofstream(BlockPath()) << "AbCd";
  }
  fake->Answer(D1OP1::GETDATA, "AbCd");  // the game takes the block back as it was sent
  fake->Answer(D1OP2::TESTING1, "testing1:ok");
  fake->Answer(D1OP1::SETRESOLUTION, "res:160x200");
  platform::Log::Capture log;
  Play();
  using O1 = D1OP1;
  using O2 = D1OP2;
  std::vector<int> expected = {int(O2::TESTING1), int(O1::SETLANDSCAPE), int(O1::SETGAMENO), int(O1::SETRESOLUTION),
                               int(O1::RESET),    int(O2::CLEAR_PARAMS), int(O1::REWINDDATA), int(O1::WRITE1DATA),
                               int(O1::WRITE1DATA), int(O1::GETDATA)};
  for (int i = 0; i < 8; ++i) expected.push_back(int(O2::SET_PARAM));
  expected.push_back(int(O1::GAIN));
  std::vector<int> ops = Opcodes();
  ASSERT_GE(ops.size(), expected.size());
  ops.resize(expected.size());
  EXPECT_EQ(ops, expected);
  EXPECT_EQ(fake->IntArgsOf(O1::SETLANDSCAPE), std::vector<int>{1});  // 1280 × 720 is wider than tall
  EXPECT_EQ(fake->IntArgsOf(O1::SETGAMENO), std::vector<int>{3});
  EXPECT_EQ(fake->IntArgsOf(O1::WRITE1DATA), (std::vector<int>{0 * 16 + 1, 2 * 16 + 3}));
  std::vector<std::string> answers;  // the start test's answer under the controller's name, the resolution's as it is
  for (const auto& line : log.Lines())
    if (line.text == "test1: testing1:ok" || line.text == "res:160x200") answers.push_back(line.text);
  EXPECT_EQ(answers, (std::vector<std::string>{"test1: testing1:ok", "res:160x200"}));
  EXPECT_TRUE(log.Contains("Found datablock of length 2... sending"));
  EXPECT_TRUE(log.Contains("Datablock has been sent."));
  EXPECT_EQ(Statistics::GetNumLaunches("glim"), 1);
  EXPECT_TRUE(STATE::running);
}

// A block the game answers differently right after the upload is one it refused; the fresh table the game
// starts with must not be saved over the only copy of the player's scores.
TEST_F(PlayScene, ABlockTheGameDoesNotTakeBackIsKeptAsideBeforeTheFreshOneIsSaved) {
  Boot({});
  std::ofstream(BlockPath()) << "AbCd";
  fake->Answer(D1OP1::GETDATA, "PpPp");
  platform::Log::Capture log;
  Play();
  EXPECT_EQ(log.Count("GAME: data block file 'appprefs_datablock_glim.txt' was not taken back by the game; kept as"), 1);
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(h().dataDir()))
    if (entry.path().filename().string().starts_with("appprefs_datablock_glim.txt.damaged-"))
      kept.push_back(ReadFile(entry.path().string()));
  EXPECT_EQ(kept, std::vector<std::string>{"AbCd"});
  h().Step(61);
  EXPECT_EQ(ReadFile(BlockPath()), "PpPp");
}

TEST_F(PlayScene, WithoutADataBlockTheGameStartsFresh) {
  Boot({});
  platform::Log::Capture log;
  Play();
  EXPECT_TRUE(log.Contains("No datablock found."));
  EXPECT_EQ(fake->CountOf(D1OP1::REWINDDATA), 0);
  EXPECT_EQ(fake->CountOf(D1OP1::GAIN), 1);
}

TEST_F(PlayScene, TextModeGamesGetTheTiledSurfaceAndOthersTheSingleTexture) {
  Boot({}, 320, 256, "qdx");
  Play();
  ASSERT_NE(play(), nullptr);
  EXPECT_NE(play()->ps1, nullptr);
  EXPECT_EQ(play()->ps2, nullptr);
  Boot({}, 160, 200, "glim");
  Play();
  EXPECT_EQ(play()->ps1, nullptr);
  EXPECT_NE(play()->ps2, nullptr);
}

// ---- Where the picture lands ----

struct Placement {
  const char* what;
  std::string device;
  PlatformKind platform;
  int sw, sh, gw, gh;
  float halfHeight;        // the camera's, worked out by hand
  float top, bottom;       // the picture's edges in pixels from the screen's bottom
};

// Worked by hand from the sizing rules (u the half-height, ppu = SH / 2u pixels per unit):
//  - PC 160 × 200 on 1280 × 720: the game is relatively taller, u = 5, picture full height.
//  - PC 320 × 128: relatively wider, u = 320·5·720 / (1280·128) = 7.03125, ppu 51.2, centred ±256 px.
//  - TV 240 × 100 on 1920 × 1080: u = 240·5·1080 / (1920·100) = 6.75, ppu 80, centred ±400 px.
//  - touch portrait 160 × 200 on 1080 × 1920: r = 8·1920/1080/2 = 7.111, P = 1350 below A = 1470, so u = r;
//    top edge at the top, 10 units of 135 px below it.
//  - touch portrait 160 × 240: P = 1620 above A = 1470, u = r·P/A = 6.5306; the picture ends exactly at the
//    touch controls' top, SW / 2.4 = 450.
//  - touch portrait 160 × 200 on 1080 × 2400 (taller than the tall aspect): the top offset YS = 251.37 px
//    stays free above the picture; u = 8.8889, ppu 135.
//  - touch landscape 160 × 200 on 1920 × 1080 at zoom 0: u = 5, full height.
constexpr PlatformKind kLinux = PlatformKind::LinuxPlayer;
constexpr PlatformKind kAndroid = PlatformKind::Android;
const Placement kPlacements[] = {
    {"pc tall game", "pc", kLinux, 1280, 720, 160, 200, 5.0f, 720, 0},
    {"pc wide game", "pc", kLinux, 1280, 720, 320, 128, 7.03125f, 616, 104},
    {"tv wide game", "tv", kLinux, 1920, 1080, 240, 100, 6.75f, 940, 140},
    {"tv tall game", "tv", kLinux, 1920, 1080, 160, 200, 5.0f, 1080, 0},
    {"touch portrait", "touch", kAndroid, 1080, 1920, 160, 200, 7.1111f, 1920, 570},
    {"touch portrait, picture taller than the room", "touch", kAndroid, 1080, 1920, 160, 240, 6.5306f, 1920, 450},
    {"touch very tall portrait", "touch", kAndroid, 1080, 2400, 160, 200, 8.8889f, 2148.63f, 798.63f},
    {"touch landscape", "touch", kAndroid, 1920, 1080, 160, 200, 5.0f, 1080, 0},
};

TEST_F(PlayScene, PictureEdgesLandWhereTheSizingRulesPutThem) {
  for (const Placement& c : kPlacements) {
    SCOPED_TRACE(c.what);
    Boot({.width = c.sw, .height = c.sh, .device = c.device, .platform = c.platform}, c.gw, c.gh);
    game->SetLandscapeZoomSize(0);
    Play();
    ASSERT_NE(play(), nullptr);
    EXPECT_NEAR(play()->referenceOrthoSize, c.halfHeight, 1e-3f);
    EXPECT_NEAR(STATE::PresentationScreenTop, c.top, 0.1f);
    EXPECT_NEAR(STATE::PresentationScreenBottom, c.bottom, 0.1f);
    // Every device centres the picture across the screen.
    platform::Camera* cam = play()->theMainCamera;
    const float left = cam->WorldToScreenPoint(play()->psb->UpperLeftCorner()).x;
    const float right = cam->WorldToScreenPoint(play()->psb->LowerRightCorner()).x;
    EXPECT_NEAR(left + right, static_cast<float>(c.sw), 0.1f);
  }
}

// A 320 × 256 picture in a window narrowed from 1280 × 720 to 800 × 720: u = 320 × 5 × 720 / (800 × 256) =
// 5.625, so the 12.5-unit plane is 800 pixels wide, edge to edge, and 640 tall, centred.
TEST_F(PlayScene, AWindowResizedWithinItsOrientationRefitsThePicture) {
  Boot({}, 320, 256);
  Play();
  h().Resize(800, 720);
  h().Step(2);
  platform::Camera* cam = play()->theMainCamera;
  EXPECT_NEAR(play()->referenceOrthoSize, 5.625f, 1e-3f);
  EXPECT_NEAR(cam->WorldToScreenPoint(play()->psb->UpperLeftCorner()).x, 0, 0.1f);
  EXPECT_NEAR(cam->WorldToScreenPoint(play()->psb->LowerRightCorner()).x, 800, 0.1f);
  EXPECT_NEAR(STATE::PresentationScreenTop, 680, 0.1f);
  EXPECT_NEAR(STATE::PresentationScreenBottom, 40, 0.1f);
}

TEST_F(PlayScene, ZoomStepsCycleAndShrinkTheLandscapePictureTowardsItsTop) {
  Boot({.width = 1920, .height = 1080, .device = "touch", .platform = kAndroid});
  game->SetLandscapeZoomSize(0);
  Play();
  // Step g widens the view by 0.8 g units below a fixed top: 10 units of 1080 / (2 (5 + 0.8 g)) px.
  const float bottoms[] = {0, 1080 - 10 * 1080 / 11.6f, 1080 - 10 * 1080 / 13.2f, 1080 - 10 * 1080 / 14.8f, 0};
  for (int step = 1; step <= 4; ++step) {
    play()->ToggleSize();
    SCOPED_TRACE(step);
    EXPECT_EQ(game->LandscapeZoomSize(), step % 4);
    EXPECT_NEAR(STATE::PresentationScreenTop, 1080, 0.1f);
    EXPECT_NEAR(STATE::PresentationScreenBottom, bottoms[step % 4 == 0 ? 4 : step], 0.1f);
  }
}

TEST_F(PlayScene, OnMonitorDevicesTheZoomNeverChangesTheCamera) {
  for (const char* device : {"pc", "tv"}) {
    SCOPED_TRACE(device);
    Boot({.width = 1920, .height = 1080, .device = device});
    game->SetLandscapeZoomSize(3);
    Play();
    play()->ToggleSize();
    EXPECT_FLOAT_EQ(play()->theMainCamera->orthographicSize, 5.0f);
    EXPECT_NEAR(STATE::PresentationScreenBottom, 0, 0.1f);
  }
}

// ---- Camera following ----

class CameraFollowing : public PlayScene {
 protected:
  void BootLandscape(const std::string& device = "touch") {
    Boot({.width = 1920, .height = 1080, .device = device,
          .platform = device == "touch" ? kAndroid : PlatformKind::LinuxPlayer});
    game->SetLandscapeZoomSize(2);
    Play();
  }
  platform::Vector3 Offset() const { return play()->CameraCameraFollower->localPosition; }
  // One game step with this answer (rate 30 at 60 frames: a step every other frame).
  void StepWith(const std::string& answer) {
    fake->Answer(D1OP1::ONEFRAME, answer);
    const int before = fake->CountOf(D1OP1::ONEFRAME);
    while (fake->CountOf(D1OP1::ONEFRAME) == before) h().Step(1);
  }
};

// The target of camera:120,50 on a 160 × 200 game: (120 - 80, -(50 - 100)) × 6 / 200 = (1.2, 1.5).
TEST_F(CameraFollowing, ASnapJumpsToTheTargetAndOtherwiseTheOffsetEasesTowardsIt) {
  BootLandscape();
  StepWith("playing:1;camera:120,50,1");
  EXPECT_NEAR(Offset().x, 1.2f, 1e-4f);
  EXPECT_NEAR(Offset().y, 1.5f, 1e-4f);
  StepWith("camera:80,100");  // the centre: the target is 0, reached by eighths of a frame time
  EXPECT_NEAR(Offset().x, 1.2f * (1 - 8.0f / 60), 1e-4f);
  StepWith("playing:0");
  EXPECT_EQ(Offset(), (platform::Vector3{}));
}

TEST_F(CameraFollowing, OnSlowFramesTheOffsetReachesTheTargetWithoutOvershooting) {
  Boot({.width = 1920, .height = 1080, .device = "touch", .platform = kAndroid, .fixedDt = 0.25f});
  Play();
  StepWith("playing:1;camera:120,50,1");
  ASSERT_NEAR(Offset().x, 1.2f, 1e-4f);
  StepWith("camera:80,100");  // a quarter-second frame: eight times that is more than the whole way
  EXPECT_NEAR(Offset().x, 0, 1e-4f);
  EXPECT_NEAR(Offset().y, 0, 1e-4f);
}

TEST_F(CameraFollowing, NeverFollowsWithoutCameraCommandsWhenSwitchedOffOrOnAMonitor) {
  BootLandscape();
  fake->Answer(D1OP1::ONEFRAME, "playing:1");
  h().Step(10);
  EXPECT_EQ(Offset(), (platform::Vector3{}));

  BootLandscape();
  play()->ToggleCameraFollowing();
  EXPECT_FALSE(game->EnableCameraFollowing());
  StepWith("playing:1;camera:120,50,1");
  EXPECT_EQ(Offset(), (platform::Vector3{}));

  BootLandscape("pc");
  StepWith("playing:1;camera:120,50,1");
  EXPECT_EQ(Offset(), (platform::Vector3{}));
}

// ---- Step timing ----

TEST_F(PlayScene, AtSixtyFramesRateThirtyStepsEverySecondFrame) {
  Boot({}, 160, 200, "glim", 30);
  Play();
  fake->ClearCalls();
  h().Step(60);
  EXPECT_EQ(fake->CountOf(D1OP1::ONEFRAME), 30);
}

TEST_F(PlayScene, AtTwentyFramesTheGameStepsEveryFrameAndTheBacklogGrows) {
  Boot({.fixedDt = 0.05f}, 160, 200, "glim", 30);
  Play();
  fake->ClearCalls();
  const float before = play()->gameTime;
  h().Step(20);
  EXPECT_EQ(fake->CountOf(D1OP1::ONEFRAME), 20);
  EXPECT_NEAR(play()->gameTime - before, 20 * (0.05f - 1.0f / 30), 1e-3f);
}

TEST_F(PlayScene, AWaitOf510MsAtRateTwentyHoldsBackTenSteps) {
  Boot({.fixedDt = 0.05f}, 160, 200, "glim", 20);
  Play();
  fake->Queue(D1OP1::ONEFRAME, "wait:510");
  fake->ClearCalls();
  h().Step(1);
  ASSERT_EQ(fake->CountOf(D1OP1::ONEFRAME), 1);
  h().Step(10);
  EXPECT_EQ(fake->CountOf(D1OP1::ONEFRAME), 1) << "the ten steps after the wait are held back";
  h().Step(1);
  EXPECT_EQ(fake->CountOf(D1OP1::ONEFRAME), 2);
  EXPECT_EQ(test1::PendingWaitStateTime, 0);
}

TEST_F(PlayScene, PlayTimeCountsOnlyStepsWhileAGameIsPlayedAndReachesTheStatisticsWhenPlayStops) {
  Boot({}, 160, 200, "glim", 30);
  Play();
  h().Step(30);
  EXPECT_EQ(Statistics::GetSecondsPlayed("glim"), 0);
  fake->Queue(D1OP1::ONEFRAME, "playing:1");
  h().Step(62);  // the answer arrives, then 30 steps are played (the 31st clears "playing")
  STATE::playing = false;
  h().Step(1);
  EXPECT_NEAR(Statistics::GetSecondsPlayed("glim"), 1.0f, 1.5f / 30);
}

TEST_F(PlayScene, APictureTheGameDrawsLastsOneStep) {
  Boot({}, 160, 200, "glim", 30);
  Play();
  fake->Queue(D1OP1::ONEFRAME, "drawtexture:80,100,smiley");
  h().Step(2);
  ASSERT_EQ(fake->CountOf(D1OP1::ONEFRAME), 1);
  EXPECT_EQ(DrawTextures::Instance()->GraphicEntryList().size(), 1u);
  h().Step(2);  // the next step asks for nothing
  EXPECT_TRUE(DrawTextures::Instance()->GraphicEntryList().empty());
}

// ---- Pausing ----

TEST_F(PlayScene, AGlobalPauseReachesOnlyARunningPlayScene) {
  Boot({});
  STATE::TriggerGlobalPause();  // no play scene yet: nothing to pause
  Play();
  STATE::TriggerGlobalPause();
  EXPECT_FALSE(STATE::running);
  EXPECT_NE(STATE::currentTest1Paused, nullptr);
}

TEST_F(PlayScene, LosingFocusLeavesForTheMainMenuOrPausesWhileThereIsNone) {
  Boot({});
  Play();
  play()->OnApplicationFocus(false);
  EXPECT_FALSE(STATE::running);
  EXPECT_NE(STATE::currentTest1Paused, nullptr);
  testing::TapKey(h(), int(KeyCode::Escape));
  EXPECT_TRUE(STATE::running);

  platform::SceneRegistry::Register("mainmenu", [] {});
  fake->Answer(D1OP1::GETDATA, "PpQq");
  play()->OnApplicationFocus(false);
  h().Step(1);
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "mainmenu");
  EXPECT_EQ(ReadFile(BlockPath()), "PpQq");
}

TEST_F(PlayScene, PausingWhileRunningRecordsTheInterruptedGame) {
  Boot({});
  Play();
  play()->PauseTheGame(false);
  play()->PauseTheGame(false);  // already paused: not recorded twice
  EXPECT_EQ(platform::Prefs::GetString("LastSessionSKUList"), "glim");
}

TEST_F(PlayScene, ThreeFingersHighOnTheLandscapePicturePauseButNotLowOnIt) {
  Boot({.width = 1920, .height = 1080, .device = "touch", .platform = kAndroid});
  game->SetLandscapeZoomSize(0);
  Play();
  // The picture spans x 528..1392 and the whole height; 40 % of the height is 432 px from the bottom.
  for (int f = 0; f < 3; ++f) testing::TouchBegin(h(), 10 + f, {800.0f + 100 * f, 300});
  h().Step(1);
  EXPECT_TRUE(STATE::running);
  for (int f = 0; f < 3; ++f) testing::TouchMove(h(), 10 + f, {800.0f + 100 * f, 600});
  h().Step(1);
  EXPECT_FALSE(STATE::running);
}

// ---- Labels ----

TEST_F(PlayScene, ThePauseHintSitsUnderThePortraitPictureAndDimsWhilePlaying) {
  Boot({.width = 1080, .height = 1920, .device = "touch", .platform = kAndroid});
  Play();
  h().Step(1);
  auto hint = testing::FindLabel(h(), "three-finger-tap above to pause");
  ASSERT_TRUE(hint);
  EXPECT_NEAR(hint->rect.y, 1920 - 570, 0.5f);  // the picture's bottom edge, 570 px from the screen's bottom
  EXPECT_NEAR(hint->rect.height, 0.04f * 1920, 0.5f);
  EXPECT_EQ(hint->tint, platform::Color::White());
  STATE::playing = true;
  h().Step(1);
  EXPECT_EQ(testing::FindLabel(h(), "three-finger-tap above to pause")->tint, (platform::Color{0.3f, 0.4f, 0.5f, 1}));
}

TEST_F(PlayScene, LabelsStayOffPcsAndOffLandscapeAndTheRateShowsInDebugMode) {
  Boot({});
  STATE::DebugModeEnabled = true;
  Play();
  h().Step(1);
  EXPECT_FALSE(testing::GuiShows(h(), "three-finger"));
  EXPECT_FALSE(testing::GuiShows(h(), "fps:"));
  Boot({.width = 1920, .height = 1080, .device = "tv"});
  STATE::DebugModeEnabled = true;
  Play();
  h().Step(1);
  EXPECT_FALSE(testing::GuiShows(h(), "three-finger"));
  EXPECT_TRUE(testing::FindLabel(h(), "fps:" + std::to_string(dispatcher1::apparentFrameRate)));
}

// ---- Play ends ----

TEST_F(PlayScene, LeavingTheSceneTellsTheGameAndSavesItsDataBlock) {
  Boot({});
  Play();
  fake->Answer(D1OP1::GETDATA, "BcDe");
  h().LoadScene("elsewhere");
  const auto& calls = fake->Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].opcode, int(D1OP1::LOSE));
  EXPECT_EQ(calls.back().opcode, int(D1OP1::GETDATA));
  EXPECT_EQ(ReadFile(BlockPath()), "BcDe");
  EXPECT_EQ(STATE::currentTest1, nullptr);
  EXPECT_FALSE(STATE::running) << "the menus' escape rules would take them for play";
}

// The touch controls are the scene's objects and go with it; the next play screen makes its own, and does not
// destroy the gone ones a second time.
TEST_F(PlayScene, LeavingOnAPhoneForgetsTheTouchControlsThatWentWithTheScene) {
  Boot(testing::kPhonePortrait);
  Play();
  ASSERT_NE(STATE::CurrentUIButtons, nullptr);
  h().LoadScene("elsewhere");
  EXPECT_EQ(STATE::CurrentUIButtons, nullptr);
  Play();
  EXPECT_NE(STATE::CurrentUIButtons, nullptr);
}

TEST_F(PlayScene, ClosingTheWindowSavesTheDataBlockAndThePlayTime) {
  Boot({});
  Play();
  fake->Queue(D1OP1::ONEFRAME, "playing:1");
  fake->Answer(D1OP1::ONEFRAME, "playing:1");
  fake->Answer(D1OP1::GETDATA, "ZzYy");
  h().Step(61);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  h().Step(1);
  ASSERT_TRUE(h().engine().quitRequested());
  h().engine().Shutdown();  // what the app loop does once the frame with the quit is over
  EXPECT_EQ(ReadFile(BlockPath()), "ZzYy");
  EXPECT_NEAR(Statistics::GetSecondsPlayed("glim"), 1.0f, 2.5f / 30);
  EXPECT_EQ(platform::Prefs::GetString("LastSessionSKUList"), "glim");
}

// The step that reports a finished game already holds the new table entry: it is on disk, with the play
// time, before the next frame, so a crash right after a game over loses neither.
TEST_F(PlayScene, AFinishedGameSavesTheDataBlockAndThePlayTimeAtOnce) {
  Boot({});
  Play();
  for (int i = 0; i < 20; ++i) fake->Queue(D1OP1::ONEFRAME, "playing:1");
  fake->Queue(D1OP1::ONEFRAME, "appevent:finishgame,sku=glim,score=120;playing:0");
  fake->onCall = [this](const testing::FakeGameLibrary::Call& call) {
    if (call.opcode == int(D1OP1::ONEFRAME) && fake->CountOf(D1OP1::ONEFRAME) == 21) fake->Answer(D1OP1::GETDATA, "BbCc");
  };
  h().Step(41);
  ASSERT_EQ(fake->CountOf(D1OP1::ONEFRAME), 21);
  EXPECT_EQ(ReadFile(BlockPath()), "BbCc");
  EXPECT_EQ(Statistics::GetNumGameOvers("glim"), 1);
  EXPECT_NEAR(Statistics::GetSecondsPlayed("glim"), 20.0f / 30, 0.5f / 30);  // steps after the first "playing:1"
}

// However play ends, a round under way is kept at once, whole, before LOSE abandons it in the library.
TEST_F(PlayScene, EveryWayOfLeavingKeepsTheRoundUnderWay) {
  struct Exit {
    const char* name;
    std::function<void()> leave;
  };
  const Exit exits[] = {
      {"SUSPEND", [this] { h().LoadScene("elsewhere"); }},
      {"losing focus", [this] { play()->OnApplicationFocus(false), h().Step(1); }},
      {"closing the window", [this] {
         SDL_Event quit{};
         quit.type = SDL_QUIT;
         SDL_PushEvent(&quit);
         h().Step(1);
         h().engine().Shutdown();
       }},
  };
  for (const Exit& exit : exits) {
    Boot({});
    platform::SceneRegistry::Register("mainmenu", [] {});
    fake->Answer(D1OP1::ONEFRAME, "playing:1");
    Play();
    h().Step(20);  // less than the second after which play writes it
    exit.leave();
    const int steps = fake->CountOf(D1OP1::ONEFRAME);
    std::string error;
    const auto kept = RunJournal::ParsePlayable(ReadFile(h().dataDir() + "/" + KeptRound::FileName("glim")), "glim", error);
    ASSERT_TRUE(kept) << exit.name << ": " << error;
    EXPECT_EQ(RunJournal::Replay(*kept).frames, steps) << exit.name;
    for (const auto& step : kept->steps)
      for (const auto& call : step.calls) EXPECT_NE(call.tag, int(D1OP1::LOSE)) << exit.name;
  }
}

// A round under way is kept beside the block and its game over clears it, so the next start is a fresh one.
TEST_F(PlayScene, AGameOverClearsTheKeptRound) {
  Boot({});
  const std::string kept = h().dataDir() + "/" + KeptRound::FileName("glim");
  fake->Answer(D1OP1::ONEFRAME, "playing:1");
  Play();
  h().Step(65);
  ASSERT_TRUE(std::filesystem::exists(kept)) << "a round under way is kept once a second";
  fake->Queue(D1OP1::ONEFRAME, "appevent:finishgame,sku=glim,score=120;playing:0");
  fake->Answer(D1OP1::ONEFRAME, "");
  h().Step(3);
  EXPECT_FALSE(std::filesystem::exists(kept)) << "the game over cleared it at once";
  h().Step(65);
  h().LoadScene("elsewhere");
  EXPECT_FALSE(std::filesystem::exists(kept)) << "leaving after the game over keeps nothing";
  platform::Log::Capture log;
  Play();
  EXPECT_FALSE(log.Contains("went on with the kept round"));
}

// While playing, the game's block is asked for once a second and written only when it changed (initials
// entered after a game over), with the play time.
TEST_F(PlayScene, TheBlockIsAskedForOnceASecondAndWrittenWhenItChanged) {
  Boot({});
  fake->Answer(D1OP1::ONEFRAME, "playing:1");
  fake->Answer(D1OP1::GETDATA, "AaBb");
  Play();
  const int atStart = fake->CountOf(D1OP1::GETDATA);
  h().Step(65);
  EXPECT_EQ(fake->CountOf(D1OP1::GETDATA), atStart + 1);
  EXPECT_EQ(ReadFile(BlockPath()), "AaBb");
  const auto firstWrite = std::filesystem::last_write_time(BlockPath());
  const float played = Statistics::GetSecondsPlayed("glim");
  EXPECT_GT(played, 0.9f);
  h().Step(65);
  EXPECT_EQ(fake->CountOf(D1OP1::GETDATA), atStart + 2);
  EXPECT_EQ(std::filesystem::last_write_time(BlockPath()), firstWrite) << "an unchanged block is not written again";
  EXPECT_EQ(Statistics::GetSecondsPlayed("glim"), played);
  fake->Answer(D1OP1::GETDATA, "AaBc");
  h().Step(65);
  EXPECT_EQ(ReadFile(BlockPath()), "AaBc");
  EXPECT_GT(Statistics::GetSecondsPlayed("glim"), played + 0.9f);
}

TEST_F(PlayScene, TurningTheScreenRestartsPlayFromTheSavedBlock) {
  Boot({});
  Play();
  fake->Answer(D1OP1::GETDATA, "MmNn");
  fake->ClearCalls();
  h().Resize(720, 1280);
  h().Step(3);
  EXPECT_EQ(ReadFile(BlockPath()), "MmNn");
  EXPECT_EQ(fake->IntArgsOf(D1OP1::SETLANDSCAPE), std::vector<int>{0});
  EXPECT_EQ(fake->IntArgsOf(D1OP1::WRITE1DATA), (std::vector<int>{12 * 16 + 12, 13 * 16 + 13}));
}

TEST_F(PlayScene, WithoutACurrentGameTheSceneLogsAndStaysIdle) {
  Boot({});
  dispatcher1::UseGamesForTests({});
  platform::Log::Capture log;
  Play();
  h().Step(5);
  EXPECT_TRUE(log.Contains("PLAY: no current game"));
  EXPECT_EQ(fake->CountOf(D1OP1::ONEFRAME), 0);
  EXPECT_FALSE(STATE::running);
}

}  // namespace
}  // namespace qb
