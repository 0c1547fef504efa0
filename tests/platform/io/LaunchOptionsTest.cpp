// LaunchOptionsTest.cpp -- the command line: every flag parsed, unknown flags and bad values refused.
#include "platform/io/LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb::platform {
namespace {

using platform::PlatformKind;

// Hands argument lists to ParseLaunchOptions as plain string vectors, with no program name in
// front, and checks either the filled options or the text of the refusal. The first test puts all
// its flags into one call, so a flag that took one value too many or too few would upset the ones
// after it. The second gives each bad list fresh options and then tries the largest accepted size.
// The tests share no state and can run in any order.
TEST(LaunchOptions, ParsesEveryFlag) {
  LaunchOptions o;
  std::string error;
  ASSERT_TRUE(ParseLaunchOptions({"--headless", "--frames", "12", "--screenshot", "/tmp/x.png", "--size", "720x1280",
                                  "--device", "tv", "--platform", "android", "--data-dir", "/tmp/d", "--library",
                                  "/tmp/l.so", "--scene", "mainmenu", "--fixed-dt", "0.02", "--record", "/tmp/r.txt",
                                  "--replay", "/tmp/p.txt", "--seed", "18446744073709551615", "--controller-mappings",
                                  "/tmp/pads.txt"},
                                 o, error))
      << error;
  EXPECT_TRUE(o.engine.headless);
  EXPECT_EQ(o.engine.frames, 12);
  EXPECT_EQ(o.engine.screenshotPath, "/tmp/x.png");
  EXPECT_EQ(o.engine.width, 720);
  EXPECT_EQ(o.engine.height, 1280);
  EXPECT_EQ(o.device, "tv");
  EXPECT_TRUE(o.platformGiven);
  EXPECT_EQ(o.platform, PlatformKind::Android);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.libraryPath, "/tmp/l.so");
  EXPECT_EQ(o.engine.startScene, "mainmenu");
  EXPECT_FLOAT_EQ(o.engine.fixedDt, 0.02f);
  EXPECT_EQ(o.recordPath, "/tmp/r.txt");
  EXPECT_EQ(o.replayPath, "/tmp/p.txt");
  // This is 2^64 - 1, the top of an unsigned 64-bit seed, which a signed or floating-point parse
  // would lose. The next test passes one more and expects a refusal, not a wrap to 0.
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.engine.controllerMappings, "/tmp/pads.txt");
}

TEST(LaunchOptions, RejectsUnknownFlagsAndBadValues) {
  // Each list breaks one rule. "--frames" alone lacks its value, "1280" lacks the second side, and
  // 4097x720 is over the limit in width only, so the sides have to be checked singly.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--bogus"},
                                                                 {"--frames"},
                                                                 {"--frames", "ten"},
                                                                 {"--frames", "0"},
                                                                 {"--frames", "-5"},
                                                                 {"--size", "1280"},
                                                                 {"--size", "0x720"},
                                                                 {"--size", "20000x20000"},
                                                                 {"--size", "4097x720"},
                                                                 {"--device", "phone"},
                                                                 {"--platform", "amiga"},
                                                                 {"--fixed-dt", "-1"},
                                                                 {"--seed", "-1"},
                                                                 {"--seed", "18446744073709551616"}}) {
    LaunchOptions o;
    std::string error;
    EXPECT_FALSE(ParseLaunchOptions(args, o, error)) << args[0];
    // args[0] is the flag in each list, so the message has to name the flag even when its value is
    // at fault.
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
  }
  EXPECT_NE(LaunchUsage().find("--fixed-dt S"), std::string::npos);
  LaunchOptions largest;
  std::string error;
  // The accepted side of two limits: 4096 passes where 4097 failed, and 1 frame passes where 0
  // failed.
  EXPECT_TRUE(ParseLaunchOptions({"--size", "4096x4096", "--frames", "1"}, largest, error)) << error;
  EXPECT_EQ(largest.engine.width, kMaxScreenSide);
}

}  // namespace
}  // namespace qb::platform
