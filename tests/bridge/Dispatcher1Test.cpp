// Dispatcher1Test.cpp -- opcode encodings, step counting, configuration parameters, suspending and the
// pixel paths of dispatcher1, driven through the scripted fake library.
#include "bridge/dispatcher1.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "Dispatcher1Fixture.h"
#include "bridge/PlayState.h"
#include "platform/device/Device.h"
#include "platform/io/LaunchOptions.h"
#include "platform/io/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"
#include "support/FakeGameLibrary.h"

namespace qb {
namespace {

using platform::Color32;
using testing::CleanStaticState;
using testing::FakeGameLibrary;
using testing::FakeRenderFailure;
using testing::UseOneGame;

// Each test gets a fresh fixture, so the calls recorded by the fake start empty. Static settings
// that a test changes outside the dispatcher, such as the launch options, are put back by the test
// itself.
class Dispatcher1Test : public ::testing::Test {
 protected:
  CleanStaticState clean;  // before the fake, whose installation a reset would undo
  FakeGameLibrary fake;
};

TEST_F(Dispatcher1Test, TouchPositionsAreTruncatedAndPacked) {
  dispatcher1::SetScreenTouchPosition({12.7f, 3.9f});
  dispatcher1::SetScreenTouchPosition({159.99f, 143.5f});
  dispatcher1::ResetScreenTouchPosition();
  // A position is sent as row × 1000 + column after cutting the fractions: 3 × 1000 + 12 = 3012
  // and 143 × 1000 + 159 = 143159. Lifting the finger sends -1, which no position on the screen
  // can produce.
  EXPECT_EQ(fake.IntArgsOf(D1OP1::TOUCHINFO), (std::vector<int>{3012, 143159, -1}));
}

// The value sent is the channel shifted left by 24 bits plus the value in hundredths: channel 1 at
// 0.5 is 16777216 + 50 = 16777266. ANALOG_X1 is channel 0, so its full deflection is plain 100.
TEST_F(Dispatcher1Test, AnalogValuesCarryTheChannelInTheHighByte) {
  struct Case {
    int channel;
    float value;
    int sent;
  };
  // A negative hundredth would borrow from the channel bits, so values are held to 0 to 100 before
  // packing. NaN fails every ordered comparison and still has to arrive as 0 on its own channel.
  const Case cases[] = {
      {dispatcher1::ANALOG_Y1, 0.5f, 16777266},  // 0x1000032
      {dispatcher1::ANALOG_X1, 1.0f, 100},
      {dispatcher1::ANALOG_Y2, 0.0f, 3 << 24},
      {dispatcher1::ANALOG_X2, 0.257f, (2 << 24) | 25},  // hundredths truncated
      // Out of range values stay on their channel, held to its ends.
      {dispatcher1::ANALOG_X2, -0.5f, 2 << 24},
      {dispatcher1::ANALOG_Y1, 2.5f, (1 << 24) | 100},
      {dispatcher1::ANALOG_Y2, std::numeric_limits<float>::quiet_NaN(), 3 << 24},
  };
  for (const auto& c : cases) {
    // Without this the argument list would also hold the earlier cases, and the comparison with a
    // single value would fail.
    fake.ClearCalls();
    dispatcher1::SendAnalogChannel(c.channel, c.value);
    EXPECT_EQ(fake.IntArgsOf(D1OP1::ANALOG), std::vector<int>{c.sent}) << c.channel << " " << c.value;
  }
}

TEST_F(Dispatcher1Test, ApparentFrameRateCountsTheStepsOfTheLastWholeSecond) {
  int second = 10;
  // The clock reads the local by reference, so assigning to it moves time on. The function is
  // therefore valid only while this test body runs.
  dispatcher1::wallClockSeconds = [&] { return second; };
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);  // opens second 10
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  // A call is counted first and the second compared afterwards: the first call makes the count 1,
  // sees a new second, publishes 1 and sets the count back to 0. The next two raise it to 2
  // without publishing.
  EXPECT_EQ(dispatcher1::apparentFrameRate, 1);  // only the call that opened second 10 was counted before it
  second = 11;
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  // The call that opens second 11 raises the count from 2 to 3 before it is published, so it
  // belongs to the second just ended. The count then restarts at 0, not at 1.
  EXPECT_EQ(dispatcher1::apparentFrameRate, 3);
  EXPECT_EQ(dispatcher1::frameCounter, 0);
  EXPECT_EQ(dispatcher1::lastSecond, 11);
}

TEST_F(Dispatcher1Test, OnlyOneFrameCallsAreCounted) {
  int second = 5;
  dispatcher1::wallClockSeconds = [&] { return second; };
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  // Were these four key calls counted, the rate expected below would be 6 instead of 2. They must
  // still reach the library, each with the fire key's value 64.
  for (int i = 0; i < 4; ++i) dispatcher1::entrypoint1(D1OP1::HARDKEYS, HARDKEY::FIRE1);
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  second = 6;
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  EXPECT_EQ(dispatcher1::apparentFrameRate, 2);
  EXPECT_EQ(fake.IntArgsOf(D1OP1::HARDKEYS), std::vector<int>(4, 64));
}

TEST_F(Dispatcher1Test, AnswersAreCopiedBeforeTheLibraryReusesItsBuffer) {
  fake.Answer(D1OP1::GETVERSION, "ver:1.2.3");
  fake.Answer(D1OP1::GETMAXGAMES, "max:7");
  // The answer has to be held as a string of its own: the next call may overwrite the library's
  // buffer, and ScribbleAnswerBuffer does so on purpose.
  std::string version = dispatcher1::entrypoint1(D1OP1::GETVERSION, 25);
  std::string max = dispatcher1::entrypoint1(D1OP1::GETMAXGAMES, 0);
  fake.ScribbleAnswerBuffer();
  EXPECT_EQ(version, "ver:1.2.3");
  EXPECT_EQ(max, "max:7");
}

TEST_F(Dispatcher1Test, SecondEntryPointPassesTextAndNull) {
  fake.AnswerFor(D1OP2::GETVERSION, "1006", "ver:two");
  EXPECT_EQ(dispatcher1::entrypoint2(D1OP2::GETVERSION, "1006"), "ver:two");
  // A null text is handed on as null, not turned into an empty string; the fake records it as
  // "(null)" to tell the two apart. An opcode with no scripted answer yields an empty string.
  EXPECT_EQ(dispatcher1::entrypoint2(D1OP2::CLEAR_PARAMS, nullptr), "");
  EXPECT_EQ(fake.TextArgsOf(D1OP2::CLEAR_PARAMS), std::vector<std::string>{"(null)"});
}

TEST_F(Dispatcher1Test, SetParameterJoinsKeyAndPayloadForEveryOverload) {
  dispatcher1::SetParameter("a", std::string("text"));
  // A pointer converts to bool by a standard conversion, which C++ prefers to building a
  // std::string. Without an overload of its own the literal would go out as "b=1".
  dispatcher1::SetParameter("b", "literal");  // must not decay to the bool overload
  dispatcher1::SetParameter("c", -42);
  dispatcher1::SetParameter("d", true);
  dispatcher1::SetParameter("e", false);
  EXPECT_EQ(fake.TextArgsOf(D1OP2::SET_PARAM),
            (std::vector<std::string>{"a=text", "b=literal", "c=-42", "d=1", "e=0"}));
}

TEST_F(Dispatcher1Test, ConfigurationParametersFollowTheDeviceClassInOrder) {
  // One device class with its debug setting and platform, and the full list of parameters
  // expected. The vectors are compared whole, so a missing, extra or reordered parameter fails.
  struct Case {
    const char* device;
    bool debug;
    platform::PlatformKind kind;
    std::vector<std::string> sent;
  };
  // The class turns on its own switches: tv brings the controller, pc the keyboard, touch the
  // touch input. debug.developer is 1 with debugging on, but also in the editor with debugging
  // off, as the last case shows; debug.enabled follows the debug setting alone.
  const Case cases[] = {
      {"tv", false, platform::PlatformKind::LinuxPlayer,
       {"configure.pc=0", "configure.tv=1", "configure.ctrlr=1", "configure.touch=0", "configure.keyboard=0",
        "configure.showhowtoplay=1", "debug.enabled=0", "debug.developer=0"}},
      {"pc", false, platform::PlatformKind::LinuxPlayer,
       {"configure.pc=1", "configure.tv=0", "configure.ctrlr=0", "configure.touch=0", "configure.keyboard=1",
        "configure.showhowtoplay=1", "debug.enabled=0", "debug.developer=0"}},
      {"touch", true, platform::PlatformKind::Android,
       {"configure.pc=0", "configure.tv=0", "configure.ctrlr=0", "configure.touch=1", "configure.keyboard=0",
        "configure.showhowtoplay=1", "debug.enabled=1", "debug.developer=1"}},
      {"pc", false, platform::PlatformKind::WindowsEditor,
       {"configure.pc=1", "configure.tv=0", "configure.ctrlr=0", "configure.touch=0", "configure.keyboard=1",
        "configure.showhowtoplay=1", "debug.enabled=0", "debug.developer=1"}},
  };
  for (const auto& c : cases) {
    fake.ClearCalls();
    // This override outranks the launch options, so the cases do not depend on how the test
    // program was started.
    dispatcher1::SetDeviceClassForNow(c.device, c.debug);
    platform::Device::SetPlatformKind(c.kind);
    dispatcher1::SendConfigurationParameters();
    EXPECT_EQ(fake.TextArgsOf(D1OP2::SET_PARAM), c.sent) << c.device;
  }
  // The kind set by the last case is an editor, which would change what later code in the same
  // process sees.
  platform::Device::SetPlatformKind(platform::PlatformKind::LinuxPlayer);
}

TEST_F(Dispatcher1Test, ConfigurationFollowsTheLaunchDeviceClassAndThePlayStatesDeveloperModeWithoutAnOverride) {
  auto& launch = platform::LaunchOptions::Current();
  const std::string saved = launch.device;
  launch.device = "tv";
  // SetDeviceClassForNow is not called here, so the class has to come from the launch options and
  // the debug setting from the play state.
  PlayState::DebugModeEnabled = true;
  dispatcher1::SendConfigurationParameters();
  // Restored right after the send, ahead of the assertion that could leave the test early.
  launch.device = saved;
  auto sent = fake.TextArgsOf(D1OP2::SET_PARAM);
  // The size is asserted because fixed positions are read next: 1 is the tv switch, 4 the keyboard
  // and 6 the debug switch.
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[1], "configure.tv=1");
  EXPECT_EQ(sent[4], "configure.keyboard=0");
  EXPECT_EQ(sent[6], "debug.enabled=1");
}

TEST_F(Dispatcher1Test, ConfigurationWithoutADeviceClassIsTheShippedPcBuild) {
  auto& launch = platform::LaunchOptions::Current();
  const std::string saved = launch.device;
  launch.device = "";  // none given: the resource "zelkconfig" of the desktop build says "pc"
  dispatcher1::SendConfigurationParameters();
  launch.device = saved;
  auto sent = fake.TextArgsOf(D1OP2::SET_PARAM);
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[0], "configure.pc=1");
  EXPECT_EQ(sent[1], "configure.tv=0");
}

TEST_F(Dispatcher1Test, SuspendabilityDependsOnTheSku) {
  struct Case {
    const char* sku;
    bool suspendable;
  };
  // The neighbours mark the limits of the match: "vvdemo" is refused along with "vv", but "v" and
  // "avv" are not; "test" is refused but "tests" is not, and "fun2" but not "fun". An empty sku
  // counts as suspendable.
  const Case cases[] = {{"vv", false},  {"vvdemo", false}, {"v", true},    {"fun2", false}, {"misc1", false},
                        {"test", false}, {"fun", true},    {"tests", true}, {"avv", true},   {"", true}};
  for (const auto& c : cases) {
    UseOneGame(c.sku);
    EXPECT_EQ(dispatcher1::IsSuspendable(), c.suspendable) << c.sku;
    EXPECT_EQ(dispatcher1::GetSuspendString(), c.suspendable ? "SUSPEND" : "QUIT") << c.sku;
    // Yellow has high green and low blue, while red fails on green, so this one condition must be
    // true exactly when the game can be suspended.
    EXPECT_EQ(dispatcher1::GetSuspendColor().b < 0.5f && dispatcher1::GetSuspendColor().g > 0.5f, c.suspendable)
        << c.sku;  // yellow for suspend, red for quit
  }
}

TEST_F(Dispatcher1Test, CheatKeystrokeSendsTheKeyThenPumpsOneProcessedFrame) {
  fake.Answer(D1OP1::ONEFRAME, "snd:extra;msg:Cheat!");
  std::vector<std::string> processed;
  dispatcher1::resultsProcessor = [&](const std::string& r) { processed.push_back(r); };
  // The key call only hands over the key. The frame after it brings the library's answer, and that
  // answer must go through resultsProcessor or its sound and message would be lost.
  dispatcher1::SendCheatKeystrokeAndPumpOneFrame('L');
  ASSERT_EQ(fake.Calls().size(), 2u);
  EXPECT_EQ(fake.Calls()[0].opcode, static_cast<int>(D1OP1::CHEATKEY));
  EXPECT_EQ(fake.Calls()[0].intArg, 'L');
  EXPECT_EQ(fake.Calls()[1].opcode, static_cast<int>(D1OP1::ONEFRAME));
  // The processor gets the answer once and whole; splitting it at the semicolons is not done on
  // this path.
  EXPECT_EQ(processed, std::vector<std::string>{"snd:extra;msg:Cheat!"});
}

TEST_F(Dispatcher1Test, ResetCameraAimsAtTheMiddleOfTheCurrentResolutionAndSnaps) {
  UseOneGame("glim", 255, 143);
  // Puts the camera somewhere else first, so the values checked below cannot be left over from the
  // start state.
  dispatcher1::SetCamera(1, 2, 0);
  dispatcher1::ResetCamera();
  // Halves are cut to whole numbers: 255 / 2 = 127 and 143 / 2 = 71.
  EXPECT_EQ(dispatcher1::LastCameraX, 127);
  EXPECT_EQ(dispatcher1::LastCameraY, 71);
  EXPECT_EQ(dispatcher1::LastCameraArg, dispatcher1::CAMERACONTROL_ARG_SNAP);
}

// The platform code and the presence of the library are separate questions: Linux and both editors
// have no code of their own but do carry the library, and only Other lacks it.
TEST_F(Dispatcher1Test, PlatformCodesFollowThePlatformKind) {
  using K = platform::PlatformKind;
  const std::pair<K, D1PLATFORM> cases[] = {
      {K::WindowsPlayer, D1PLATFORM::WINDOWS}, {K::OSXPlayer, D1PLATFORM::MACOSX},
      {K::IPhonePlayer, D1PLATFORM::IOS},      {K::Android, D1PLATFORM::ANDROID},
      {K::LinuxPlayer, D1PLATFORM::UNDEFINED}, {K::WindowsEditor, D1PLATFORM::UNDEFINED},
      {K::OSXEditor, D1PLATFORM::UNDEFINED},   {K::Other, D1PLATFORM::UNDEFINED}};
  for (auto [kind, code] : cases) {
    platform::Device::SetPlatformKind(kind);
    EXPECT_EQ(dispatcher1::PlatformCode(), code) << platform::Device::PlatformKindName(kind);
    EXPECT_EQ(dispatcher1::PlatformCarriesNativeLibrary(), kind != K::Other);
  }
  platform::Device::SetPlatformKind(K::LinuxPlayer);
}

TEST_F(Dispatcher1Test, UserIntentTableMapsNamesAndCodesBothWays) {
  EXPECT_EQ(UserIntentCode("accept"), 900);
  EXPECT_EQ(UserIntentCode("back"), 902);
  EXPECT_EQ(UserIntentCode("action4"), 914);
  // "dpad" gives the same result as an unknown name, so kNoUserIntentCode alone does not tell a
  // caller whether the name exists.
  EXPECT_EQ(UserIntentCode("dpad"), kNoUserIntentCode);
  EXPECT_EQ(UserIntentCode("nonsense"), kNoUserIntentCode);
  // Entries without a code are skipped because their shared marker value cannot lead back to a
  // single name. Those with a code must be unique, or the way back would return another entry's
  // name.
  for (const auto& intent : UserIntentTypes())
    if (intent.code != kNoUserIntentCode) {
      EXPECT_EQ(UserIntentName(intent.code), intent.name);
    }
  EXPECT_EQ(UserIntentName(903), "");
}

}  // namespace
}  // namespace qb
