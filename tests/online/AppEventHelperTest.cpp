// AppEventHelperTest.cpp -- the app's events and when each goes out: the launch and device reports, a new day,
// the statistics, the frame results routing a game's events, and the TV builds' own id.
#include "online/AppEventHelper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/dispatcher1.h"
#include "online/AppEventIdentifier.h"
#include "online/AppEventLogger.h"
#include "online/OnlineFixture.h"
#include "persistence/PauseLostFocusTracker.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::Log::Capture;
using testing::Harness;
using testing::HttpIdle;
using testing::ScriptedServer;
using testing::StepUntil;

class AppEventTest : public ::testing::Test {
 protected:
  AppEventTest() {
    server.AnswerText("/logevent", "stored\n");
    testing::UseServer(server.Base());
  }
  // The appevent texts the server received, once the posts in flight are done. Posts travel side by side, so
  // the order in which they arrive is not fixed.
  std::vector<std::string> Received() {
    StepUntil(h, HttpIdle);
    std::vector<std::string> texts;
    for (const auto& r : server.Seen()) texts.push_back(r.fields.at("appevent"));
    return texts;
  }

  ScriptedServer server;
  Harness h{{.width = 320, .height = 240}};
  platform::Log::Capture quiet;  // the clients' lines; a test that asserts some holds its own capture
};

TEST_F(AppEventTest, LaunchReportGoesOncePerRunWithDeviceAndInterruptedPlays) {
  PauseLostFocusTracker::RecordPausedLostFocusThisSKU("glim");
  PauseLostFocusTracker::RecordPausedLostFocusThisSKU("qdx");
  AppEventHelper::AppLaunchedReportOnlyOnce();
  AppEventHelper::AppLaunchedReportOnlyOnce();
  const std::string launch =
      "AppLaunched/lib:" + dispatcher1::libtest1_version + "/starts:0/gameovers:0/time:0s/enab:0/boot:10/menu:0";
  EXPECT_THAT(Received(), ::testing::UnorderedElementsAre(launch, ::testing::StartsWith("DeviceSpecifications/deviceModel:"),
                                                          "PauseLostFocusDelayed:glim,qdx"));
  EXPECT_EQ(PauseLostFocusTracker::LastSessionSKUList(), "");
  const auto fields = server.Seen().at(0).fields;
  EXPECT_EQ(fields.at("gameid"), "quillbox");
  EXPECT_EQ(fields.at("platform"), "LinuxPlayer(320x240x96)");
  EXPECT_EQ(fields.at("userid"), AppEventIdentifier::MyGUID());
}

TEST_F(AppEventTest, DeviceReportNamesEachGamepad) {
  testing::ConnectController(h, "Pad A");
  testing::ConnectController(h, "Pad B");
  const std::string text = AppEventHelper::DeviceSpecificationsText();
  EXPECT_TRUE(text.ends_with("/gamepads:2/Joy0:Pad A/Joy0:Pad B")) << text;
  EXPECT_EQ(text.find("/graphicsMemorySize:"), std::string::npos);  // a fact the platform does not know is left out
}

TEST_F(AppEventTest, FocusOnANewDaySendsTheLaunchReportAgain) {
  int day = 100;
  platform::Time::SetClockForTests([&] {
    platform::DateTime now;
    now.dayOfYear = day;
    return now;
  });
  AppEventHelper::AppLaunchedReportOnlyOnce();
  ASSERT_EQ(Received().size(), 2u);  // launch and device: nothing was interrupted
  EXPECT_EQ(AppEventLogger::DailyTickDayOfYear(), 100);
  auto* logger = platform::FindObjectOfType<AppEventLogger>();
  ASSERT_NE(logger, nullptr);
  logger->OnApplicationFocus(true);
  EXPECT_EQ(Received().size(), 2u);
  day = 101;
  logger->OnApplicationFocus(false);
  EXPECT_EQ(Received().size(), 2u);
  logger->OnApplicationFocus(true);
  const auto texts = Received();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const auto& t) { return t.starts_with("AppLaunched/"); }), 2);
  EXPECT_EQ(AppEventLogger::DailyTickDayOfYear(), 101);
}

TEST_F(AppEventTest, StatisticsGoWhenTheNumberOfGamesChanged) {
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = "glim";
  dispatcher1::UseGamesForTests({game});
  AppEventHelper::ReportDetailedGameStatistics();
  AppEventHelper::ReportDetailedGameStatistics();
  auto other = std::make_shared<Zelk2DGame>(1);
  other->appsku = "brov";
  dispatcher1::UseGamesForTests({game, other});
  AppEventHelper::ReportDetailedGameStatistics();
  const auto texts = Received();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_TRUE(texts[0].starts_with("Statistics:sku,launches,starts,gameovers,playtime")) << texts[0];
}

// A game's own events: starts and game overs are counted (and a late-revealed game's first start reported),
// a finished game goes to the scoreboards, anything else to the event server as it is.
TEST_F(AppEventTest, FrameResultsRouteTheGamesEvents) {
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = "glim";
  game->late_reveal = 2;
  dispatcher1::UseGamesForTests({game});
  dispatcher1::set_currentgameindex(0);
  Capture log;
  STATE::process_oneframe_results("appevent:startgame;appevent:startgame;appevent:finishgame:level3;appevent:bonus:x");
  EXPECT_EQ(game->GetNumGameStarts(), 2);
  EXPECT_EQ(game->GetNumGameOvers(), 1);
  EXPECT_TRUE(log.Contains("HighScoreSocial.ReportNativeFinishgameEvent('finishgame:level3');"));
  EXPECT_THAT(Received(), ::testing::UnorderedElementsAre("StartGame:LateReveal:glim", "bonus:x"));
  for (const auto& r : server.Seen()) EXPECT_EQ(r.fields.at("gameid"), "quillbox");
}

TEST(AppEventHelper, TvBuildsReportUnderTheirOwnId) {
  Harness h{{.width = 64, .height = 64, .device = "tv"}};
  EXPECT_EQ(AppEventHelper::GetGameID(), "quillboxtv");
}

}  // namespace
}  // namespace qb
