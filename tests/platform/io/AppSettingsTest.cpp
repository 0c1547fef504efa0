// AppSettingsTest.cpp -- the settings' layers (file, environment, --set), what each ignores and reports, and
// the flags and help text that carry them.
#include "platform/io/AppSettings.h"

#include <gtest/gtest.h>

#include "platform/ServicesTestDir.h"
#include "platform/io/DataFolder.h"
#include "platform/io/LaunchOptions.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::platform {
namespace {

// Checks how settings are layered and how bad input to them is reported. The settings and the data
// folder are static state, so SetUp points the folder at a scratch directory before a test writes
// a conf file there, and TearDown resets it all for the next test. Load then reads that file, next
// the environment strings and last the flag strings it is handed, and Get shows which layer won.
class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(DataFolder::SetPath(scratch_.path())); }
  void TearDown() override { ResetStaticStateForTests(); }
  // As a member it lives until after TearDown, so the static state is reset while the folder still
  // exists.
  testing::ScratchDir scratch_;
};

TEST_F(AppSettingsTest, DefaultsPointAtTheLocalReferenceServer) {
  for (const char* name : {"ContentBaseURL", "ScoreServerBaseURL", "EventLogURL"})
    EXPECT_EQ(AppSettings::Get(name), "http://127.0.0.1:8470/") << name;
  EXPECT_FALSE(AppSettings::Get("WebsiteURL").empty());
  // An unknown name reads as an empty string, so a misspelt Get looks the same as a setting that
  // is empty.
  EXPECT_EQ(AppSettings::Get("NoSuchSetting"), "");
}

TEST_F(AppSettingsTest, FileThenEnvironmentThenFlagsTheLaterWinning) {
  // The lines differ in spacing around the equals sign, and one ends in CR LF: neither the spaces
  // nor the CR may end up in the value.
  ASSERT_TRUE(DataFolder::WriteAllText(AppSettings::kConfFileName,
                                       "# servers\n"
                                       "ContentBaseURL = http://file/content/\n"
                                       "ScoreServerBaseURL=http://file/scores/\r\n"
                                       "\n"
                                       "EventLogURL = http://file/events/\n"
                                       "WebsiteURL = http://file/site\n"));
  // Each setting stops at a different layer: ContentBaseURL and WebsiteURL have just the file,
  // ScoreServerBaseURL is overridden by the environment, and EventLogURL by both flags, of which
  // the second wins. PATH lacks the QUILLBOX_ prefix and is no setting.
  AppSettings::Load({"PATH=/bin", "QUILLBOX_ScoreServerBaseURL=http://env/scores/",
                     "QUILLBOX_EventLogURL=http://env/events/"},
                    {"EventLogURL=http://flag/one/", "EventLogURL = http://flag/two/"});
  EXPECT_EQ(AppSettings::Get("ContentBaseURL"), "http://file/content/");
  EXPECT_EQ(AppSettings::Get("ScoreServerBaseURL"), "http://env/scores/");
  EXPECT_EQ(AppSettings::Get("EventLogURL"), "http://flag/two/");
  EXPECT_EQ(AppSettings::Get("WebsiteURL"), "http://file/site");
}

TEST_F(AppSettingsTest, UnknownNamesAndMalformedLinesAreReportedAndIgnored) {
  // Names are case-sensitive, so ContentBaseUrl is unknown. The good fourth line shows that
  // reading goes on after the bad ones.
  ASSERT_TRUE(DataFolder::WriteAllText(AppSettings::kConfFileName,
                                       "ContentBaseURL http://no-equals/\n"
                                       "= http://no-name/\n"
                                       "ContentBaseUrl = http://wrong-case/\n"
                                       "WebsiteURL = http://kept/\n"));
  Log::Capture log;
  AppSettings::Load({"QUILLBOX_Nonsense=1"}, {"no-equals-sign", "Bogus=2"});
  EXPECT_EQ(AppSettings::Get("ContentBaseURL"), "http://127.0.0.1:8470/");
  EXPECT_EQ(AppSettings::Get("WebsiteURL"), "http://kept/");
  EXPECT_TRUE(log.Contains("quillbox.conf line 1: 'ContentBaseURL http://no-equals/' is not Name = value"));
  EXPECT_TRUE(log.Contains("quillbox.conf line 2: '= http://no-name/' is not Name = value"));
  EXPECT_TRUE(log.Contains("quillbox.conf line 3: no setting is named 'ContentBaseUrl'"));
  EXPECT_TRUE(log.Contains("environment QUILLBOX_Nonsense: no setting is named 'Nonsense'"));
  EXPECT_TRUE(log.Contains("--set: 'no-equals-sign' is not Name = value"));
  EXPECT_TRUE(log.Contains("--set: no setting is named 'Bogus'"));
  // One report per bad input: three from the file, one from the environment, two from the flags.
  // The accepted WebsiteURL adds none.
  EXPECT_EQ(log.Count("SETTINGS:"), 6);
}

// The clients append paths straight after a base, so "http://host:1" must not become "http://host:1logscore".
TEST_F(AppSettingsTest, BaseAddressesGainTheirTrailingSlashLinksDoNot) {
  AppSettings::ApplyAssignment("ScoreServerBaseURL=http://host:1", "test");
  AppSettings::ApplyAssignment("WebsiteURL=http://host:1", "test");
  EXPECT_EQ(AppSettings::Get("ScoreServerBaseURL"), "http://host:1/");
  EXPECT_EQ(AppSettings::Get("WebsiteURL"), "http://host:1");
}

TEST_F(AppSettingsTest, SetFlagRepeatsInOrderAndHelpListsEverySetting) {
  LaunchOptions options;
  std::string error;
  // The parser collects the text after --set without looking at the names: A and B are no settings
  // and still pass. Unknown names are reported later, when Load applies them.
  ASSERT_TRUE(ParseLaunchOptions({"--set", "A=1", "--headless", "--set", "B=2"}, options, error)) << error;
  EXPECT_EQ(options.settings, (std::vector<std::string>{"A=1", "B=2"}));
  const std::string usage = LaunchUsage();
  EXPECT_NE(usage.find("--set Name=value"), std::string::npos);
  // Walking the definitions makes a newly added setting fail here until the help text lists it.
  for (const auto& d : AppSettings::Definitions()) EXPECT_NE(usage.find(d.name), std::string::npos) << d.name;
}

}  // namespace
}  // namespace qb::platform
