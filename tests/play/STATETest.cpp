// STATETest.cpp -- the frame-results commands one by one (good, malformed and skipped in the attract demo),
// the game-to-GUI arithmetic, the colour and time helpers, scene changes and the dispatcher's cheat step.
#include "play/STATE.h"

#include <gtest/gtest.h>

#include <limits>

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "persistence/Statistics.h"
#include "platform/device/Device.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/FakeGameLibrary.h"
#include "touch/UIButtonFactory.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Log::Capture;
using platform::Vector2;
using testing::Harness;

std::string Hex(const std::string& triplet, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += triplet;
  return out;
}

std::string Point(Vector2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }

// Installs every target as a recorder: each call appends one line naming the target and its arguments.
class STATETest : public ::testing::Test {
 protected:
  explicit STATETest(testing::HarnessOptions options = {}) : harness(options) {
    game = std::make_shared<Zelk2DGame>(0);
    game->appsku = "glim";
    game->resolutions = {{160, 200}};
    dispatcher1::UseGamesForTests({game});
    STATE::SetPresentationVerticalLimits(600, 100);  // pixels from the bottom of the 720-high screen
    auto& t = STATE::targets;
    t.MuteAll = [this] { Record("mute"); };
    t.PlaySound = [this](const std::string& n, float v, float p) {
      Record("play " + n + " " + std::to_string(v).substr(0, 3) + " " + std::to_string(p).substr(0, 3));
    };
    t.SynthCommand = [this](const std::string& c) { Record("synth " + c); };
    t.CreateMessage = [this](const std::string& text, std::optional<float> y) {
      Record("msg " + text + (y ? " at " + std::to_string(static_cast<int>(*y)) : ""));
    };
    t.CreateBad = [this](const std::string& text) { Record("bad " + text); };
    t.CreateInfo = [this](const std::string& text) { Record("info " + text); };
    t.ResetMessages = [this] { Record("reset messages"); };
    t.DrawTexture = [this](const std::string& name, Vector2 at, float scale) {
      Record("draw " + name + " " + Point(at) + " x" + std::to_string(scale).substr(0, 3));
    };
    t.StartGame_LateReveal = [this](const std::string& sku) { Record("latereveal " + sku); };
    t.SendAppEvent = [this](const std::string& e) { Record("event " + e); };
    t.ReportNativeFinishgameEvent = [this](const std::string& e) { Record("leaderboard " + e); };
    t.SetWaitStateTime = [this](int ms) { Record("wait " + std::to_string(ms)); };
    t.PauseTheGame = [this](bool now) { Record(now ? "pause now" : "pause"); };
    t.AttractModeIsRunning = [this] { return attract; };
  }
  void Record(const std::string& what) { calls.push_back(what); }
  std::vector<std::string> Run(const std::string& results) {
    calls.clear();
    STATE::process_oneframe_results(results);
    return calls;
  }

  Harness harness;  // 1280 x 720, device class pc
  std::shared_ptr<Zelk2DGame> game;
  std::vector<std::string> calls;
  bool attract = false;
};

using Calls = std::vector<std::string>;
using Labels = std::map<int, std::string>;

TEST_F(STATETest, CommandsRunInOrderAndUnknownOnesAreIgnored) {
  EXPECT_EQ(Run("snd:_;msg:Hi"), (Calls{"mute", "msg Hi"}));
  EXPECT_EQ(Run("snd:zap;;bogus:1;synth:click 3;msg:a;b;msg:"), (Calls{"play zap 1.0 1.0", "synth click 3", "msg a", "msg "}));
  EXPECT_EQ(Run(""), Calls{});
}

TEST_F(STATETest, KeyLabelsNeedExactlyTwoPartsAndAKeyNumberFromZeroToFive) {
  struct Case {
    const char* command;
    Labels labels;
    bool error;
  };
  const Case cases[] = {
      {"keylabel:0,L", {{8, "L"}}, false},  {"keylabel:1,R", {{16, "R"}}, false},
      {"keylabel:2,U", {{2, "U"}}, false},  {"keylabel:3,D", {{4, "D"}}, false},
      {"keylabel:4,jump", {{32, "jump"}}, false}, {"keylabel:5,", {{64, ""}}, false},
      {"keylabel:6,X", {}, true},           {"keylabel:-1,X", {}, true},
      {"keylabel:x,X", {}, true},           {"keylabel:1,A,B", {}, false},
      {"keylabel:1", {}, false},
  };
  for (const auto& c : cases) {
    Capture capture;
    UIButtonFactory::ResetKeyLabelsToDefault();
    Run(c.command);
    EXPECT_EQ(UIButtonFactory::LastCommandedKeyLabels(), c.labels) << c.command;
    EXPECT_EQ(capture.Contains("Failed parsing keylabel: into a hardkeybit."), c.error) << c.command;
  }
}

TEST_F(STATETest, Motion8TakesNoneOrExactlyEightCharacters) {
  Capture capture;
  Run("motion8:89632147");
  EXPECT_EQ(UIButtonFactory::Motion8characters, U"89632147");
  Run("motion8:");
  EXPECT_FALSE(UIButtonFactory::Motion8characters);
  Run("motion8:\u2191\u2197\u2192\u2198\u2193\u2199\u2190\u2196");  // characters, not bytes
  EXPECT_EQ(UIButtonFactory::Motion8characters, U"\u2191\u2197\u2192\u2198\u2193\u2199\u2190\u2196");
  EXPECT_EQ(capture.Count("motion8: did not receive 8 characters as argument."), 0);
  Run("motion8:1234567;motion8:123456789");
  EXPECT_EQ(UIButtonFactory::Motion8characters, U"\u2191\u2197\u2192\u2198\u2193\u2199\u2190\u2196");
  EXPECT_EQ(capture.Count("motion8: did not receive 8 characters as argument."), 2);
}

TEST_F(STATETest, PlayingFollowsTheNumberAndABadNumberMeansNotPlaying) {
  const std::pair<const char*, bool> cases[] = {
      {"playing:1", true}, {"playing:0", false}, {"playing:-2", true}, {"playing:yes", false}, {"playing:", false}};
  for (auto [command, playing] : cases) {
    STATE::playing = !playing;
    Run(command);
    EXPECT_EQ(STATE::playing, playing) << command;
  }
}

TEST_F(STATETest, UrlOpensTheBrowser) {
  std::vector<std::string> opened;
  platform::Device::SetLauncherForTests([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  Run("url:https://example.com/glim");
  platform::Device::SetLauncherForTests(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/glim"});
}

TEST_F(STATETest, AppEventsCountStartsAndGameOversAndPassOtherEventsOn) {
  EXPECT_EQ(Run("appevent:finishgame:level3"), Calls{"leaderboard finishgame:level3"});
  EXPECT_EQ(game->GetNumGameOvers(), 1);
  EXPECT_EQ(Run("appevent:startgame;appevent:startgame:2"), Calls{});
  EXPECT_EQ(game->GetNumGameStarts(), 2);
  EXPECT_EQ(Run("appevent:bonus:x"), Calls{"event bonus:x"});
  EXPECT_EQ(game->GetNumGameStarts(), 2);
  EXPECT_EQ(game->GetNumGameOvers(), 1);
}

TEST_F(STATETest, FirstStartOfALateRevealedGameIsReportedOnce) {
  game->late_reveal = 1;
  EXPECT_EQ(Run("appevent:startgame"), Calls{"latereveal glim"});
  EXPECT_EQ(Run("appevent:startgame"), Calls{});
  EXPECT_EQ(Statistics::GetNumStarts("glim"), 2);
}

TEST_F(STATETest, StepRateAndWaitApplyOnlyWhenTheyParse) {
  EXPECT_EQ(Run("fps:20;fps:fast;wait:250;wait:soon;wait:"), Calls{"wait 250"});
  EXPECT_EQ(game->fps(), 20);
}

TEST_F(STATETest, ErrorsAndLogsAreLoggedAndShownOnlyWhenErrorDisplayIsOn) {
  Capture capture;
  EXPECT_EQ(Run("err:oops;log:note"), Calls{});
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].level, platform::LogLevel::Error);
  EXPECT_EQ(capture.Lines()[0].text, "err:oops (from 'glim')");
  EXPECT_EQ(capture.Lines()[1].level, platform::LogLevel::Info);
  EXPECT_EQ(capture.Lines()[1].text, "log:note");
  ProductConfiguration::DisplayErrorMessages = true;
  EXPECT_EQ(Run("err:oops;log:note"), (Calls{"bad oops", "info note"}));
}

TEST_F(STATETest, MessageRowMapsGameRowsOntoThePictureAndIsUsedOnce) {
  // Picture from 100 to 600 pixels above the bottom of a 720-pixel screen, game 200 rows high.
  EXPECT_EQ(Run("msgy:0;msg:top"), Calls{"msg top at 120"});  // the picture's top edge in GUI y
  EXPECT_EQ(Run("msgy:200;msg:bottom;msg:again"), (Calls{"msg bottom at 620", "msg again"}));
  EXPECT_EQ(Run("msgy:50;msg:quarter"), Calls{"msg quarter at 245"});
  EXPECT_EQ(Run("msgy:x;msg:plain"), Calls{"msg plain"});
  STATE::SetPresentationVerticalLimits(100, 100);  // no picture height yet: nothing changes
  EXPECT_EQ(Run("msgy:0;msg:plain"), Calls{"msg plain"});
}

TEST_F(STATETest, CameraNeedsTwoIntegersAndMarksTheGameEvenWhenBad) {
  Capture capture;
  Run("camera:5");
  EXPECT_TRUE(capture.Contains("Bad 'camera:' command: 'camera:5'. Need X, Y, Arg"));
  EXPECT_TRUE(game->UsesCameraFollowCommands);
  struct Case {
    const char* command;
    int x, y, arg;
  };
  const Case cases[] = {{"camera:10,20", 10, 20, 0}, {"camera:1,2,3", 1, 2, 3}, {"camera:4,5,x", 4, 5, 0},
                        {"camera:a,2", 4, 5, 0},     {"camera:7,", 4, 5, 0}};
  for (const auto& c : cases) {
    Run(c.command);
    EXPECT_EQ(dispatcher1::LastCameraX, c.x) << c.command;
    EXPECT_EQ(dispatcher1::LastCameraY, c.y) << c.command;
    EXPECT_EQ(dispatcher1::LastCameraArg, c.arg) << c.command;
  }
  EXPECT_EQ(capture.Count("Bad 'camera:' command"), 3);
}

TEST_F(STATETest, PaletteNeedsTwoHundredFiftySixColoursAndIgnoresFiveTrailingCharacters) {
  Run("setpalette:" + Hex("FF8000", 255) + "0A0B0C" + "Z");  // 1537 characters
  EXPECT_EQ(game->current_palette()[0], (platform::Color32{255, 128, 0, 255}));
  EXPECT_EQ(game->current_palette()[255], (platform::Color32{10, 11, 12, 255}));
  const Palette accepted = game->current_palette();
  Capture capture;
  Run("setpalette:" + Hex("000000", 255) + "00000");  // 1535
  Run("setpalette:" + Hex("000000", 257));            // 1542
  EXPECT_TRUE(capture.Contains("setpalette: call returned 255 colors (256 expected"));
  EXPECT_TRUE(capture.Contains("setpalette: call returned 257 colors (256 expected"));
  EXPECT_EQ(game->current_palette(), accepted);
}

TEST_F(STATETest, HexTripletsReadBadPairsAsZero) {
  const std::pair<const char*, platform::Color32> cases[] = {
      {"FF8000", {255, 128, 0, 255}}, {"0a0B0c", {10, 11, 12, 255}}, {"zz10ff", {0, 16, 255, 255}},
      {"-1ffff", {0, 255, 255, 255}}, {"abc", {171, 0, 0, 255}},     {"", {0, 0, 0, 255}}};
  for (const auto& [text, colour] : cases) EXPECT_EQ(STATE::ParseHexTripletToColor(text), colour) << text;
}

TEST_F(STATETest, GameCoordinatesMapOntoTheCentredPicture) {
  // D = 500 screen pixels for 200 game rows: 2.5 pixels per game pixel, centred on x = 640.
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(80, 100)), "640,370");
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(0, 0)), "440,120");
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(160, 200)), "840,620");
  game->resolutions = {{161, 200}};  // half the width is truncated
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(80, 100)), "640,370");
  STATE::SetPresentationVerticalLimits(100, 600);
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(80, 100)), "0,0");
}

// The game's numbers reach the arithmetic unchecked, so the extremes of int must still land where the
// formula puts them (far off screen), not wrap round to the other side.
TEST_F(STATETest, ExtremeGameCoordinatesStayOnTheirSideOfThePicture) {
  const double lowest = std::numeric_limits<int>::min();
  const Vector2 far = STATE::GameCoordinatesToGui(std::numeric_limits<int>::min(), std::numeric_limits<int>::min());
  EXPECT_FLOAT_EQ(far.x, static_cast<float>(2.5 * (lowest - 80) + 640));
  EXPECT_FLOAT_EQ(far.y, static_cast<float>(720 - (2.5 * (200 - lowest) + 100)));
  Run("msgy:-2147483648");
  ASSERT_TRUE(STATE::SlidingMessageYPos);
  EXPECT_FLOAT_EQ(*STATE::SlidingMessageYPos, static_cast<float>(720 - (100 + 2.5 * (200 - lowest))));
}

TEST_F(STATETest, TextureDrawsNeedThreePartsWithIntegerCoordinates) {
  Capture capture;
  EXPECT_EQ(Run("drawtexture:80,100,hero;drawtexture:a,1,hero;drawtexture:1,2;metaaction:wavestart;drawtexture:0,0,x"),
            (Calls{"draw hero 640,370 x1.0", "draw x 440,120 x1.0"}));
  EXPECT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("drawtexture: invalid argument string:\n'1,2': expecting x,y,textname"));
}

TEST_F(STATETest, UserIntentGlyphsNeedAController) {
  EXPECT_EQ(Run("userintent:80,100,accept"), Calls{});  // a PC has no controller
}

class STATEOnTvTest : public STATETest {
 protected:
  STATEOnTvTest() : STATETest({.device = "tv"}) {}
};

TEST_F(STATEOnTvTest, UserIntentGlyphsDrawTheControllerButtonAtTheGamePoint) {
  EXPECT_EQ(Run("userintent:80,100,accept;userintent:0,0,back;userintent:0,0,action4;userintent:0,0,dpad;"
                "userintent:0,0,jump;userintent:x,0,accept;userintent:0,0"),
            (Calls{"draw controller/controller_button_a 640,370 x1.0", "draw controller/controller_button_b 440,120 x1.0",
                   "draw controller/controller_button_y 440,120 x1.0",
                   "draw controller/controller_combo_dpad 440,120 x1.6"}));
}

TEST_F(STATETest, AttractDemoDropsPlayerFacingCommandsButKeepsPaletteAndPlaying) {
  attract = true;
  ProductConfiguration::DisplayErrorMessages = true;
  Capture capture;
  const std::string all = "snd:zap;synth:x;msgy:0;msg:Hi;appevent:startgame;appevent:other;camera:1,2;wait:5;"
                          "metaaction:x;drawtexture:1,2,hero;userintent:1,2,accept;err:oops;log:note;"
                          "keylabel:0,L;motion8:12345678;fps:12;playing:1;setpalette:" +
                          Hex("112233", 256);
  EXPECT_EQ(Run(all), Calls{});
  EXPECT_EQ(UIButtonFactory::LastCommandedKeyLabels(), (Labels{{8, "L"}}));
  EXPECT_EQ(UIButtonFactory::Motion8characters, U"12345678");
  EXPECT_TRUE(STATE::playing);
  EXPECT_EQ(game->fps(), 12);
  EXPECT_EQ(game->current_palette()[7], (platform::Color32{0x11, 0x22, 0x33, 255}));
  EXPECT_EQ(game->GetNumGameStarts(), 0);
  EXPECT_FALSE(game->UsesCameraFollowCommands);
  EXPECT_FALSE(STATE::SlidingMessageYPos);
  EXPECT_TRUE(capture.Contains("err:oops (from 'glim')"));  // logged, never shown
  EXPECT_TRUE(capture.Contains("log:note"));
}

TEST(STATEHelpers, TimeFormatterSwitchesToMinutesAtFiveMinutes) {
  const std::pair<float, const char*> cases[] = {{0, "0s"}, {299.9f, "299s"}, {300, "5m"}, {359.9f, "5m"}, {3600, "60m"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(STATE::TimeFormatter(seconds), text) << seconds;
  // A play time read back from a damaged store can be beyond any integer type.
  const std::string huge = STATE::TimeFormatter(6e20f);
  EXPECT_TRUE(huge.starts_with("10000000") && huge.ends_with("m") && huge.size() == 21) << huge;
}

TEST_F(STATETest, GotoSceneClearsMessagesAndLoadsTheSceneOrReloadsTheActiveOne) {
  int built = 0;
  platform::SceneRegistry::Register("state-test-scene", [&] { ++built; });
  STATE::GotoScene("state-test-scene");
  EXPECT_EQ(calls, Calls{"reset messages"});
  harness.Step();
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "state-test-scene");
  STATE::GotoScene(std::nullopt);
  harness.Step();
  EXPECT_EQ(built, 2);
}

TEST_F(STATETest, GlobalPauseReachesOnlyARunningPlayScene) {
  STATE::TriggerGlobalPause();
  EXPECT_EQ(calls, Calls{});
  int placeholder = 0;
  STATE::currentTest1 = reinterpret_cast<test1*>(&placeholder);  // only compared with null
  STATE::TriggerGlobalPause();
  STATE::currentTest1 = nullptr;
  EXPECT_EQ(calls, Calls{"pause"});
}

TEST_F(STATETest, CheatStepAndDispatchedCallsAreProcessed) {
  testing::FakeGameLibrary fake;
  fake.Answer(D1OP1::ONEFRAME, "playing:1;fps:12");
  fake.Answer(D1OP1::GAIN, "snd:hello");
  fake.Answer(D1OP2::SET_CONTROLS, "keylabel:5,fire");
  dispatcher1::SendCheatKeystrokeAndPumpOneFrame('L');
  EXPECT_TRUE(STATE::playing);
  EXPECT_EQ(game->fps(), 12);
  STATE::DispatchOP1AndProcessResults(D1OP1::GAIN, 0);
  STATE::DispatchOP2AndProcessResults(D1OP2::SET_CONTROLS, "");
  EXPECT_EQ(calls, (Calls{"play hello 1.0 1.0"}));
  EXPECT_EQ(UIButtonFactory::LastCommandedKeyLabels(), (Labels{{64, "fire"}}));
}

TEST_F(STATETest, DebugModeReachesTheConfigurationParameters) {
  testing::FakeGameLibrary fake;
  STATE::DebugModeEnabled = true;
  dispatcher1::SendConfigurationParameters();
  const auto sent = fake.TextArgsOf(D1OP2::SET_PARAM);
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[0], "configure.pc=1");
  EXPECT_EQ(sent[6], "debug.enabled=1");
  EXPECT_EQ(sent[7], "debug.developer=1");
}

}  // namespace
}  // namespace qb
