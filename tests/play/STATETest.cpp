// STATETest.cpp -- the frame-results commands one by one (good, malformed and skipped in the attract demo),
// the game-to-GUI arithmetic, the colour and time helpers, scene changes and the dispatcher's cheat step.
#include "play/STATE.h"

#include <gtest/gtest.h>

#include <limits>

#include <set>

#include "audio/AUDIO.h"
#include "audio/AudioSourceComponent.h"
#include "audio/SYNTH.h"
#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "persistence/Statistics.h"
#include "platform/device/Device.h"
#include "platform/input/KeyCode.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "play/AttractMode.h"
#include "play/test1.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"
#include "ui/DrawTextures.h"
#include "support/HarnessInput.h"
#include "touch/UIButtonFactory.h"
#include "ui/SlidingMessage.h"

namespace qb {
namespace {

using platform::Log::Capture;
using platform::Vector2;
using testing::Harness;

// Feeds command strings to STATE::process_oneframe_results and checks what they leave behind in
// messages, sounds, key labels, the game record and the play state. Most tests go through Run,
// which carries out one string and returns only the sliding messages that are new since the last
// call. The expected coordinates all rest on the fixture's 160 x 200 game and its picture limits,
// so changing either changes those numbers. The last tests send calls through the dispatcher to a
// scripted library instead, and use an empty Run to collect the messages.
std::string Hex(const std::string& triplet, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += triplet;
  return out;
}

// Cuts fractions off instead of rounding: game column 1 lands on x = 442.5 and reads as 442.
std::string Point(Vector2 p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }

// The commands reach their real targets through the app's wiring (the harness installs it): what a test
// sees is the sliding messages raised, the sounds playing, the game record and the play state.
class STATETest : public ::testing::Test {
 protected:
  // The options are a parameter because the engine is built in the initializer list; a derived
  // fixture could not choose another device afterwards.
  explicit STATETest(testing::HarnessOptions options = {}) : harness(options) {
    game = std::make_shared<Zelk2DGame>(0);
    game->appsku = "glim";
    // With a picture 600 - 100 = 500 pixels high, 200 rows give the scale of 2.5 that the
    // coordinate tests count on.
    game->resolutions = {{160, 200}};
    dispatcher1::UseGamesForTests({game});
    STATE::SetPresentationVerticalLimits(600, 100);  // pixels from the bottom of the 720-high screen
  }
  // Carries out one answer and returns the sliding messages it raised, in order: "msg TEXT" (white), "bad
  // TEXT" (red) or "info TEXT" (cyan), with " at Y" when the message was given a row.
  std::vector<std::string> Run(const std::string& results) {
    STATE::process_oneframe_results(results);
    std::vector<std::string> raised;
    for (SlidingMessage* m : platform::FindObjectsOfType<SlidingMessage>()) {
      // Messages stay on screen over several calls, so the set remembers those already reported
      // and each is returned once.
      if (!seen.insert(m).second) continue;
      const char* kind = m->color == platform::Color{1, 0, 0, 1} ? "bad " : m->color == platform::Color{0, 1, 1, 1} ? "info " : "msg ";
      raised.push_back(kind + m->content + (m->overrideYposition ? " at " + std::to_string(static_cast<int>(m->yPosition)) : ""));
    }
    return raised;
  }
  // An empty pool means the sound was never started; otherwise only the first pooled source is
  // looked at.
  static bool Playing(const std::string& sound) {
    const auto& pooled = AUDIO::Get(sound);
    return !pooled.empty() && pooled[0]->source().isPlaying();
  }
  // Throws if the sound has no pooled source, so use it only after the sound has been played.
  static float Volume(const std::string& sound) { return AUDIO::Get(sound).at(0)->source().volume(); }

  // Declared first, so the engine exists before the constructor body sets up the game and outlives
  // the other members.
  Harness harness;  // 1280 x 720, device class pc
  std::shared_ptr<Zelk2DGame> game;
  std::set<const SlidingMessage*> seen;
};

using Calls = std::vector<std::string>;
using Labels = std::map<int, std::string>;

TEST_F(STATETest, CommandsRunInOrderAndUnknownOnesAreIgnored) {
  // The semicolon always separates, so a message cannot contain one: "b" becomes an unknown
  // command and is dropped. An empty text still raises a message.
  EXPECT_EQ(Run("snd:beep1;;bogus:1;synth:10;msg:a;b;msg:"), (Calls{"msg a", "msg "}));
  EXPECT_TRUE(Playing("beep1"));
  EXPECT_NE(SYNTH::instance(), nullptr);
  // The underscore is no sound of its own but mutes what is playing, including beep1 from the
  // earlier call.
  EXPECT_EQ(Run("snd:beep2;snd:_;msg:Hi"), (Calls{"msg Hi"}));
  EXPECT_FLOAT_EQ(Volume("beep1"), 0.0f);
  EXPECT_FLOAT_EQ(Volume("beep2"), 0.0f) << "the mute came after the sound it silenced";
  EXPECT_EQ(Run(""), Calls{});
}

TEST_F(STATETest, KeyLabelsNeedExactlyTwoPartsAndAKeyNumberFromZeroToFive) {
  struct Case {
    const char* command;
    Labels labels;
    bool error;
  };
  // The key numbers do not follow the order of the bits: 0 to 5 become 8, 16, 2, 4, 32 and 64. A
  // wrong count of parts is dropped without the parsing error; only a bad number logs it.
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
    // Without the reset a label accepted in one case would still be there in the next, and a
    // rejected command would seem to have set it.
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
  // An empty argument is valid and takes the characters away, which is not the same as a wrong
  // length.
  Run("motion8:");
  EXPECT_FALSE(UIButtonFactory::Motion8characters);
  // Each arrow takes three bytes in UTF-8, so a count of bytes would see 24 and refuse the
  // command.
  Run("motion8:\u2191\u2197\u2192\u2198\u2193\u2199\u2190\u2196");  // characters, not bytes
  EXPECT_EQ(UIButtonFactory::Motion8characters, U"\u2191\u2197\u2192\u2198\u2193\u2199\u2190\u2196");
  EXPECT_EQ(capture.Count("motion8: did not receive 8 characters as argument."), 0);
  // Seven and nine characters are each refused with a log line, and the arrows set before stay in
  // place.
  Run("motion8:1234567;motion8:123456789");
  EXPECT_EQ(UIButtonFactory::Motion8characters, U"\u2191\u2197\u2192\u2198\u2193\u2199\u2190\u2196");
  EXPECT_EQ(capture.Count("motion8: did not receive 8 characters as argument."), 2);
}

TEST_F(STATETest, PlayingFollowsTheNumberAndABadNumberMeansNotPlaying) {
  const std::pair<const char*, bool> cases[] = {
      {"playing:1", true}, {"playing:0", false}, {"playing:-2", true}, {"playing:yes", false}, {"playing:", false}};
  for (auto [command, playing] : cases) {
    // Starts from the opposite value, so every case has to write the flag; a bad number must set
    // it to false, not leave it alone.
    STATE::playing = !playing;
    Run(command);
    EXPECT_EQ(STATE::playing, playing) << command;
  }
}

// One page per press of the player's: a game that asks every step opens the browser once, not 150 times.
TEST_F(STATETest, UrlOpensTheBrowserOncePerPressOfThePlayers) {
  std::vector<std::string> opened;
  // Stands in for the browser: it keeps the last argument, the page address, and reports success.
  platform::Device::SetLauncherForTests([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  Capture capture;
  // Nothing has been pressed yet, so this one is refused and logged.
  Run("url:https://example.com/unasked");
  testing::TapKey(harness, int(platform::KeyCode::Return));
  // The first of the 150 uses up the key press and opens the page; the other 149 are refused.
  for (int step = 0; step < 150; ++step) Run("url:https://example.com/glim");
  // A touch counts as a press just as a key does, and allows one more page.
  testing::TouchBegin(harness, 1, {10, 10});
  harness.Step();
  Run("url:https://example.com/second");
  // The launcher holds a reference to the local list, so it must be taken out before the test
  // returns.
  platform::Device::SetLauncherForTests(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/glim", "https://example.com/second"}));
  // One refusal before the key press and 149 after it; the page asked for after the touch adds
  // none.
  EXPECT_EQ(capture.Count("url: not opened, as the player pressed nothing since the last page (from 'glim')"), 150);
}

TEST_F(STATETest, AppEventsCountStartsAndGameOvers) {
  // The part after the event name does not affect the count: level3 adds one game over, and
  // startgame:2 below adds one start, not two.
  Run("appevent:finishgame:level3");
  EXPECT_EQ(game->GetNumGameOvers(), 1);
  Run("appevent:startgame;appevent:startgame:2");
  EXPECT_EQ(game->GetNumGameStarts(), 2);
  // An unknown event leaves both counters as they were.
  Run("appevent:bonus:x");
  EXPECT_EQ(game->GetNumGameStarts(), 2);
  EXPECT_EQ(game->GetNumGameOvers(), 1);
}

TEST_F(STATETest, StepRateAndWaitApplyOnlyWhenTheyParse) {
  // The wait is given in milliseconds and kept in seconds, so 250 becomes 0.25. The words and the
  // empty value after the good ones must not overwrite them.
  Run("fps:20;fps:fast;wait:250;wait:soon;wait:");
  EXPECT_EQ(game->fps(), 20);
  EXPECT_FLOAT_EQ(test1::PendingWaitStateTime, 0.25f);
}

TEST_F(STATETest, ErrorsAndLogsAreLoggedAndShownOnlyWhenErrorDisplayIsOn) {
  Capture capture;
  EXPECT_EQ(Run("err:oops;log:note"), Calls{});
  ASSERT_EQ(capture.Lines().size(), 2u);
  EXPECT_EQ(capture.Lines()[0].level, platform::LogLevel::Error);
  // Only errors name the game they came from; the plain log line below has no such suffix.
  EXPECT_EQ(capture.Lines()[0].text, "err:oops (from 'glim')");
  EXPECT_EQ(capture.Lines()[1].level, platform::LogLevel::Info);
  EXPECT_EQ(capture.Lines()[1].text, "log:note");
  ProductConfiguration::DisplayErrorMessages = true;
  // The shown text has neither the command name nor the game's suffix, unlike the logged line.
  EXPECT_EQ(Run("err:oops;log:note"), (Calls{"bad oops", "info note"}));
}

TEST_F(STATETest, MessageRowMapsGameRowsOntoThePictureAndIsUsedOnce) {
  // Picture from 100 to 600 pixels above the bottom of a 720-pixel screen, game 200 rows high.
  EXPECT_EQ(Run("msgy:0;msg:top"), Calls{"msg top at 120"});  // the picture's top edge in GUI y
  // Row 200 is the picture's bottom edge, 720 - 100 = 620. The first message takes the row, so the
  // second has none.
  EXPECT_EQ(Run("msgy:200;msg:bottom;msg:again"), (Calls{"msg bottom at 620", "msg again"}));
  // Row 50 lies 150 rows above the bottom edge: 100 + 2.5 * 150 = 475 pixels up, and 720 - 475 =
  // 245.
  EXPECT_EQ(Run("msgy:50;msg:quarter"), Calls{"msg quarter at 245"});
  // A row that does not parse leaves the message without one, and does not stop it from being
  // shown.
  EXPECT_EQ(Run("msgy:x;msg:plain"), Calls{"msg plain"});
  STATE::SetPresentationVerticalLimits(100, 100);  // no picture height yet: nothing changes
  EXPECT_EQ(Run("msgy:0;msg:plain"), Calls{"msg plain"});
}

TEST_F(STATETest, CameraNeedsTwoIntegersAndMarksTheGameEvenWhenBad) {
  Capture capture;
  // One number is too few, yet the game is marked as using camera commands all the same.
  Run("camera:5");
  EXPECT_TRUE(capture.Contains("Bad 'camera:' command: 'camera:5'. Need X, Y, Arg"));
  EXPECT_TRUE(game->UsesCameraFollowCommands);
  struct Case {
    const char* command;
    int x, y, arg;
  };
  // The cases build on each other. A bad third part still moves the camera and sets the argument
  // to 0, replacing the 3 before it; a bad or empty X or Y changes nothing, so the last two rows
  // repeat 4, 5, 0.
  const Case cases[] = {{"camera:10,20", 10, 20, 0}, {"camera:1,2,3", 1, 2, 3}, {"camera:4,5,x", 4, 5, 0},
                        {"camera:a,2", 4, 5, 0},     {"camera:7,", 4, 5, 0}};
  for (const auto& c : cases) {
    Run(c.command);
    EXPECT_EQ(dispatcher1::LastCameraX, c.x) << c.command;
    EXPECT_EQ(dispatcher1::LastCameraY, c.y) << c.command;
    EXPECT_EQ(dispatcher1::LastCameraArg, c.arg) << c.command;
  }
  // The three are "5", "a,2" and "7,"; the unreadable third part in "4,5,x" is not reported.
  EXPECT_EQ(capture.Count("Bad 'camera:' command"), 3);
}

TEST_F(STATETest, PaletteNeedsTwoHundredFiftySixColoursAndIgnoresFiveTrailingCharacters) {
  // Colours are counted by whole division: 1537 / 6 gives 256 with one character over, and up to
  // five over still pass.
  Run("setpalette:" + Hex("FF8000", 255) + "0A0B0C" + "Z");  // 1537 characters
  EXPECT_EQ(game->current_palette()[0], (platform::Color32{255, 128, 0, 255}));
  EXPECT_EQ(game->current_palette()[255], (platform::Color32{10, 11, 12, 255}));
  // A copy, so that the comparison at the end would notice a refused command that had written some
  // of its colours.
  const Palette accepted = game->current_palette();
  Capture capture;
  // One character short: 1535 / 6 gives 255. The next string has 1542, exactly one colour too
  // many.
  Run("setpalette:" + Hex("000000", 255) + "00000");  // 1535
  Run("setpalette:" + Hex("000000", 257));            // 1542
  EXPECT_TRUE(capture.Contains("setpalette: call returned 255 colors (256 expected"));
  EXPECT_TRUE(capture.Contains("setpalette: call returned 257 colors (256 expected"));
  EXPECT_EQ(game->current_palette(), accepted);
}

TEST_F(STATETest, HexTripletsReadBadPairsAsZero) {
  // Each pair is read on its own, so a bad one does not spoil its neighbours. "-1" is not taken as
  // a signed number, and in "abc" the first pair gives 171 while the lone "c" counts as 0.
  const std::pair<const char*, platform::Color32> cases[] = {
      {"FF8000", {255, 128, 0, 255}}, {"0a0B0c", {10, 11, 12, 255}}, {"zz10ff", {0, 16, 255, 255}},
      {"-1ffff", {0, 255, 255, 255}}, {"abc", {171, 0, 0, 255}},     {"", {0, 0, 0, 255}}};
  for (const auto& [text, colour] : cases) EXPECT_EQ(STATE::ParseHexTripletToColor(text), colour) << text;
}

TEST_F(STATETest, GameCoordinatesMapOntoTheCentredPicture) {
  // D = 500 screen pixels for 200 game rows: 2.5 pixels per game pixel, centred on x = 640.
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(80, 100)), "640,370");
  // x is 2.5 * (0 - 80) + 640 = 440; y is 720 - (2.5 * 200 + 100) = 120, as GUI y runs down from
  // the top.
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(0, 0)), "440,120");
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(160, 200)), "840,620");
  // 161 / 2 is cut to 80, so column 80 stays in the middle of the screen.
  game->resolutions = {{161, 200}};  // half the width is truncated
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(80, 100)), "640,370");
  // With the top limit below the bottom one the height is negative, and the result is the origin
  // instead of a mirrored picture.
  STATE::SetPresentationVerticalLimits(100, 600);
  EXPECT_EQ(Point(STATE::GameCoordinatesToGui(80, 100)), "0,0");
}

// The game's numbers reach the arithmetic unchecked, so the extremes of int must still land where the
// formula puts them (far off screen), not wrap round to the other side.
TEST_F(STATETest, ExtremeGameCoordinatesStayOnTheirSideOfThePicture) {
  // Held as a double because subtracting 80 from the lowest int, or it from 200, would overflow in
  // int.
  const double lowest = std::numeric_limits<int>::min();
  const Vector2 far = STATE::GameCoordinatesToGui(std::numeric_limits<int>::min(), std::numeric_limits<int>::min());
  EXPECT_FLOAT_EQ(far.x, static_cast<float>(2.5 * (lowest - 80) + 640));
  EXPECT_FLOAT_EQ(far.y, static_cast<float>(720 - (2.5 * (200 - lowest) + 100)));
  // No message follows, so the row is still pending and can be read directly.
  Run("msgy:-2147483648");
  // Must stop the test when no row is set, since the next line dereferences it.
  ASSERT_TRUE(STATE::SlidingMessageYPos);
  EXPECT_FLOAT_EQ(*STATE::SlidingMessageYPos, static_cast<float>(720 - (100 + 2.5 * (200 - lowest))));
}

// "hero at 640,110" for each picture the overlay will draw, in order.
std::vector<std::string> Drawn() {
  std::vector<std::string> drawn;
  // The scale is added only when it differs from 1, so plain entries compare as name and position
  // alone.
  for (const auto& e : DrawTextures::Instance()->GraphicEntryList())
    drawn.push_back(e.texture + " at " + Point(e.position) + (e.scale != 1 ? " x" + std::to_string(e.scale) : ""));
  return drawn;
}

TEST_F(STATETest, TextureDrawsNeedThreePartsAndLandOnTheGamePixel) {
  Capture capture;
  // Five commands, two pictures: a coordinate that is not a number is dropped silently, too few
  // parts are logged, and metaaction neither draws nor logs. That leaves the single log line.
  Run("drawtexture:80,100,hero;drawtexture:a,1,hero;drawtexture:1,2;metaaction:wavestart;drawtexture:0,0,x");
  EXPECT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains("drawtexture: invalid argument string:\n'1,2': expecting x,y,textname"));
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"hero at " + Point(STATE::GameCoordinatesToGui(80, 100)),
                                               "x at " + Point(STATE::GameCoordinatesToGui(0, 0))}));
}

TEST_F(STATETest, IntentGlyphsAreForControllerBuildsOnly) {
  Run("userintent:80,100,accept");
  EXPECT_EQ(Drawn(), std::vector<std::string>{});  // a PC has no controller to show
}

class STATEOnTV : public STATETest {
 protected:
  // Hands the device to the base constructor, so the engine starts as a TV, where intents are
  // drawn with controller glyphs.
  STATEOnTV() : STATETest({.device = "tv"}) {}
};

TEST_F(STATEOnTV, EachIntentDrawsItsGlyphAndTheCombinedOnesLarger) {
  // Seven commands give four glyphs: the unknown intent, the one with too few parts and the one
  // with a bad coordinate draw nothing. Only dpad is drawn at 1.6 times the size.
  Run("userintent:80,100,accept;userintent:1,2,action2;userintent:1,2,action4;userintent:1,2,dpad;"
      "userintent:1,2,jump;userintent:1,2;userintent:x,2,up");
  const std::string at = " at " + Point(STATE::GameCoordinatesToGui(1, 2));
  EXPECT_EQ(Drawn(), (std::vector<std::string>{
                         "controller/controller_button_a at " + Point(STATE::GameCoordinatesToGui(80, 100)),
                         "controller/controller_button_b" + at, "controller/controller_button_y" + at,
                         "controller/controller_combo_dpad" + at + " x" + std::to_string(1.6f)}));
}

TEST_F(STATETest, AttractDemoDropsPlayerFacingCommandsButKeepsPaletteAndPlaying) {
  // The demo's existence alone switches the command rules; no call to STATE announces it.
  AttractMode::Create();  // exists, not yet stepped
  // Turned on so that err and log would raise messages if the demo did not hold them back.
  ProductConfiguration::DisplayErrorMessages = true;
  Capture capture;
  const std::string all = "snd:beep1;synth:10;msgy:0;msg:Hi;appevent:startgame;appevent:other;camera:1,2;wait:5;"
                          "metaaction:x;drawtexture:1,2,hero;userintent:1,2,accept;err:oops;log:note;"
                          "keylabel:0,L;motion8:12345678;fps:12;playing:1;setpalette:" +
                          Hex("112233", 256);
  // Empty although msg, err and log are all in the string and error display is on.
  EXPECT_EQ(Run(all), Calls{});
  EXPECT_EQ(UIButtonFactory::LastCommandedKeyLabels(), (Labels{{8, "L"}}));  // the demo's labels are kept
  EXPECT_EQ(UIButtonFactory::Motion8characters, U"12345678");
  EXPECT_FALSE(Playing("beep1"));
  EXPECT_EQ(SYNTH::instance(), nullptr);
  EXPECT_FLOAT_EQ(test1::PendingWaitStateTime, 0.0f);
  EXPECT_TRUE(STATE::playing);
  // The step rate, the palette and the playing flag still apply, as they belong to running and
  // drawing the game.
  EXPECT_EQ(game->fps(), 12);
  EXPECT_EQ(game->current_palette()[7], (platform::Color32{0x11, 0x22, 0x33, 255}));
  // The demo must not add to the player's record, so its startgame is not counted.
  EXPECT_EQ(game->GetNumGameStarts(), 0);
  EXPECT_FALSE(game->UsesCameraFollowCommands);
  EXPECT_FALSE(STATE::SlidingMessageYPos);
  EXPECT_EQ(Drawn(), std::vector<std::string>{});
  EXPECT_TRUE(capture.Contains("err:oops (from 'glim')"));  // logged, never shown
  EXPECT_TRUE(capture.Contains("log:note"));
}

TEST_F(STATETest, GotoSceneClearsMessagesAndLoadsTheSceneOrReloadsTheActiveOne) {
  int built = 0;
  // Counts how often the scene is built, which is the only way to tell a reload from a call that
  // did nothing.
  platform::SceneRegistry::Register("state-test-scene", [&] { ++built; });
  Run("msg:going");
  STATE::GotoScene("state-test-scene");
  harness.Step();
  EXPECT_TRUE(platform::FindObjectsOfType<SlidingMessage>().empty());
  EXPECT_EQ(platform::SceneManager::ActiveSceneName(), "state-test-scene");
  // No name means the active scene: it is built a second time, so the counter ends at 2.
  STATE::GotoScene(std::nullopt);
  harness.Step();
  EXPECT_EQ(built, 2);
}

TEST_F(STATETest, CheatStepAndDispatchedCallsAreProcessed) {
  testing::FakeGameLibrary fake;
  fake.Answer(D1OP1::ONEFRAME, "playing:1;fps:12");
  fake.Answer(D1OP1::GAIN, "snd:beep1");
  fake.Answer(D1OP2::SET_CONTROLS, "msg:controls");
  // Pumps one ONEFRAME, whose scripted answer then goes through the same processing as that of a
  // normal step.
  dispatcher1::SendCheatKeystrokeAndPumpOneFrame('L');  // through the wiring's hook
  EXPECT_TRUE(STATE::playing);
  EXPECT_EQ(game->fps(), 12);
  STATE::DispatchOP1AndProcessResults(D1OP1::GAIN, 0);
  EXPECT_TRUE(Playing("beep1"));
  // The GAIN answer only played a sound, so there is no message to collect.
  EXPECT_EQ(Run(""), Calls{});
  STATE::DispatchOP2AndProcessResults(D1OP2::SET_CONTROLS, "");
  // The message was raised by the dispatched call above; the empty Run carries out nothing and
  // just picks it up.
  EXPECT_EQ(Run(""), Calls{"msg controls"});
}

TEST_F(STATETest, DebugModeReachesTheConfigurationParameters) {
  testing::FakeGameLibrary fake;
  // Set before the parameters are sent, since they are built from the flag's value at that moment.
  STATE::DebugModeEnabled = true;
  dispatcher1::SendConfigurationParameters();
  const auto sent = fake.TextArgsOf(D1OP2::SET_PARAM);
  // Stops the test on a wrong count, because the entries below are read by index.
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[0], "configure.pc=1");
  // The one debug flag turns on both of the last two parameters.
  EXPECT_EQ(sent[6], "debug.enabled=1");
  EXPECT_EQ(sent[7], "debug.developer=1");
}

}  // namespace
}  // namespace qb
