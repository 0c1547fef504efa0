// ConfigureTest.cpp -- the device class from the "zelkconfig" text, the shipped "pc", the --device override
// and its being decided once per run.
#include "input/configure.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/io/LaunchOptions.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::Harness;
using testing::HarnessOptions;

// FromConfigText is called directly, with no engine running, because the answer depends on the
// text alone. Touch has no flag of its own: it is the result when neither TV nor PC is set.
TEST(Configure, ConfigTextNamesTheClassByItsFirstTwoLetters) {
  struct Case {
    std::optional<std::string> text;
    bool tv, pc;
  };
  // Matching is case-sensitive and starts at the first character. "tvbox\n" is cut to "tv" and
  // sets TV, while "touch" starts with "to" and "xtv" with "xt", so neither sets a flag.
  const Case cases[] = {
      {std::nullopt, false, false},  // no resource: a touch build
      {"", false, false},          {"t", false, false},       {"p", false, false},  // too short
      {"tv", true, false},         {"tvbox\n", true, false},  {"pc\n", false, true},
      {"pcx", false, true},        {"TV", false, false},      {"xtv", false, false},
      {"touch", false, false},
  };
  for (const Case& c : cases) {
    const configure::DeviceClass d = configure::FromConfigText(c.text);
    EXPECT_EQ(d.TV, c.tv) << c.text.value_or("(none)");
    EXPECT_EQ(d.PC, c.pc) << c.text.value_or("(none)");
  }
}

TEST(Configure, DesktopBuildShipsPcAndTheDerivedFlagsFollow) {
  Harness h(HarnessOptions{.device = ""});
  // Precondition for the checks below: with an empty flag the shipped text decides. Comparing two
  // characters ignores a trailing line break, and a missing resource reads as "" and fails here
  // instead of throwing.
  ASSERT_EQ(platform::Resources::TryReadText("zelkconfig").value_or("").substr(0, 2), "pc");
  const configure& c = *configure::Instance();
  EXPECT_TRUE(c.PC);
  EXPECT_FALSE(c.TV);
  EXPECT_TRUE(c.Monitor());
  EXPECT_TRUE(c.hasKB());
  EXPECT_FALSE(c.hasTouch());
  EXPECT_FALSE(c.UseOndoInput());
  EXPECT_FALSE(c.CTRLR());
}

TEST(Configure, DeviceFlagOverridesTheResourceWithoutWritingAnything) {
  struct Case {
    const char* flag;
    bool tv, pc, touch;
  };
  const Case cases[] = {{"tv", true, false, false}, {"touch", false, false, true}, {"pc", false, true, false}};
  for (const Case& c : cases) {
    // Each flag needs a fresh Harness, since an instance that is already made keeps its class.
    Harness h(HarnessOptions{.device = c.flag});
    const configure& d = *configure::Instance();
    EXPECT_EQ(d.TV, c.tv) << c.flag;
    EXPECT_EQ(d.PC, c.pc) << c.flag;
    EXPECT_EQ(d.hasTouch(), c.touch) << c.flag;
    EXPECT_EQ(d.CTRLR(), c.tv) << c.flag;
    EXPECT_EQ(d.UseOndoInput(), c.tv) << c.flag;
    // Monitor() holds for both tv and pc, so touch is the only row that expects false.
    EXPECT_EQ(d.Monitor(), !c.touch) << c.flag;
    EXPECT_TRUE(std::filesystem::is_empty(h.dataDir())) << c.flag;
    // The resource still says "pc" in the tv and touch rows, so the class there can only have come
    // from the flag.
    EXPECT_EQ(platform::Resources::TryReadText("zelkconfig").value_or("").substr(0, 2), "pc") << c.flag;
  }
}

TEST(Configure, ResourceDecidesWithoutAFlagAndTheClassIsFixedForTheRun) {
  // The process id keeps test processes running side by side out of each other's directory.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("qb-configure-resources-" + std::to_string(getpid()));
  std::filesystem::create_directories(root);
  std::ofstream(root / "zelkconfig.txt") << "tv";
  const std::string savedFlag = platform::LaunchOptions::Current().device;
  {
    // The inner scope ends the engine before its resource directory is removed and the saved flag
    // is put back.
    Harness h(HarnessOptions{.device = "", .resourcesRoot = root.string()});
    configure* c = configure::Instance();
    EXPECT_TRUE(c->TV);
    platform::LaunchOptions::Current().device = "touch";  // too late: decided when it was made
    // The temporary stream closes at the end of the statement, so the new text is on disk before
    // Instance() is asked again. Flag and resource now both disagree with TV, and neither may
    // change it.
    std::ofstream(root / "zelkconfig.txt") << "pc";
    EXPECT_EQ(configure::Instance(), c);
    EXPECT_TRUE(configure::Instance()->TV);
  }
  platform::LaunchOptions::Current().device = savedFlag;
  std::filesystem::remove_all(root);
}

TEST(Configure, UnknownDeviceFlagFallsBackToTheResource) {
  EXPECT_FALSE(configure::FromDeviceFlag("").has_value());
  EXPECT_FALSE(configure::FromDeviceFlag("console").has_value());
  Harness h(HarnessOptions{.device = "console"});
  // The capture has to start before the first Instance() call, because the warning is logged while
  // the class is being decided.
  platform::Log::Capture log;
  EXPECT_TRUE(configure::Instance()->PC);
  EXPECT_TRUE(log.Contains("CONFIGURE: unknown device class 'console'"));
}

}  // namespace
}  // namespace qb
