// ScoreboardsAndEventsTest.cpp -- finished games reaching the global table and (on iOS) the leaderboards
// through a recording player-services stand-in; the app's events and when each goes out; the frame results
// routing a game's events to the scoreboards and the event server; the installation's identifier.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/dispatcher1.h"
#include "online/AppEventHelper.h"
#include "online/AppEventIdentifier.h"
#include "online/AppEventLogger.h"
#include "online/HighScoreSocial.h"
#include "online/OnlineFixture.h"
#include "online/PlayerServices.h"
#include "online/ScoreQueue.h"
#include "persistence/PauseLostFocusTracker.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "play/STATE.h"
#include "support/HarnessInput.h"

namespace qb {
namespace {

using platform::Log::Capture;
using platform::PlatformKind;
using testing::Harness;
using testing::HttpIdle;
using testing::ScriptedServer;
using testing::StepUntil;

class RecordingPlayerServices : public PlayerServices {
 public:
  void Authenticate(Done done) override {
    calls.push_back("sign in");
    done(succeed);
  }
  void ReportScore(long long score, const std::string& leaderboardID, Done done) override {
    calls.push_back("score " + std::to_string(score) + " to " + leaderboardID);
    done(succeed);
  }
  void ReportProgress(const std::string& achievementID, double progress, Done done) override {
    calls.push_back("progress " + std::to_string(progress) + " in " + achievementID);
    done(succeed);
  }
  std::vector<std::string> calls;
  bool succeed = true;
};

using Calls = std::vector<std::string>;

// The appevent of each queued score post (a post is queued before it goes out).
std::vector<std::string> PostedScores() {
  std::vector<std::string> wires;
  for (const auto& form : ScoreQueue::Pending()) wires.push_back(platform::Http::FieldOf(form, "appevent"));
  return wires;
}

class HighScoreSocialTest : public ::testing::TestWithParam<PlatformKind> {
 protected:
  HighScoreSocialTest() { PlayerServices::Install(&services); }
  Harness h{{.width = 64, .height = 64, .platform = GetParam()}};
  RecordingPlayerServices services;
  platform::Log::Capture quiet;  // the clients' lines; a test that asserts some holds its own capture
};

class HighScoreSocialOnIOS : public HighScoreSocialTest {};
INSTANTIATE_TEST_SUITE_P(IOS, HighScoreSocialOnIOS, ::testing::Values(PlatformKind::IPhonePlayer));

TEST_P(HighScoreSocialOnIOS, FinishedGameGoesToTheGlobalTableAndItsLeaderboard) {
  Capture log;
  HighScoreSocial::ReportNativeFinishgameEvent("finishgame,sku=lurn,score=1200,wave=3");
  EXPECT_EQ(PostedScores(), (std::vector<std::string>{"Score:1200 | Wave:3"}));
  EXPECT_EQ(services.calls, (Calls{"sign in", "score 1200 to hisc_lurn"}));
  EXPECT_EQ(HighScoreSocial::LastLeaderboardID(), "hisc_lurn");
  EXPECT_TRUE(log.Contains("HighScoreSocial.ReportNativeFinishgameEvent('finishgame,sku=lurn,score=1200,wave=3');"));
  EXPECT_TRUE(log.Contains("Part: 'wave=3'"));
  EXPECT_TRUE(log.Contains("Authenticated..."));
  EXPECT_TRUE(log.Contains("Reported score 1200 successfully"));
}

TEST_P(HighScoreSocialOnIOS, FinishEventsThatPostLessOrNothing) {
  const struct {
    const char* event;
    std::vector<std::string> posted;
    Calls calls;
    const char* warning;  // "" for none
  } cases[] = {
      {"finishgame,sku=lurn,score=1200,minreport=5000", {}, {"sign in", "score 1200 to hisc_lurn"}, ""},
      {"finishgame,sku=lurn,score=6000,minreport=5000", {"Score:6000"}, {"sign in", "score 6000 to hisc_lurn"}, ""},
      {"finishgame,sku=lurn,score=abc", {}, {}, "no score parsed."},
      {"finishgame,score=50", {}, {}, "no sku parsed."},
      {"finishgame,sku=glim,score=80,wave=x,foo=bar=baz", {"Score:80"}, {"sign in", "score 80 to hisc_glim"}, ""},
      {"finishgame,sku=unknown,score=5", {"Score:5"}, {}, "sku 'unknown' not recognized."},
  };
  for (const auto& c : cases) {
    Capture log;
    services.calls.clear();
    platform::Prefs::DeleteKey(ScoreQueue::s_Key);
    HighScoreSocial::ReportNativeFinishgameEvent(c.event);
    EXPECT_EQ(PostedScores(), c.posted) << c.event;
    EXPECT_EQ(services.calls, c.calls) << c.event;
    if (*c.warning) {
      EXPECT_TRUE(log.Contains(c.warning)) << c.event;
    }
  }
}

TEST_P(HighScoreSocialOnIOS, FailedSignInReportsNothingAndLeaderboardButtonKeepsTheLastBoard) {
  services.succeed = false;
  Capture log;
  HighScoreSocial::ReportNativeFinishgameEvent("finishgame,sku=lurn,score=10");
  EXPECT_EQ(services.calls, (Calls{"sign in"}));
  EXPECT_TRUE(log.Contains("Failed to authenticate"));
  HighScoreSocial::AuthenticateAndShowLeaderboardUIForSKU("unknown");
  EXPECT_EQ(HighScoreSocial::LastLeaderboardID(), "hisc_lurn");
  HighScoreSocial::AuthenticateAndShowLeaderboardUIForSKU("qdx");
  EXPECT_EQ(HighScoreSocial::LastLeaderboardID(), "hisc_qdx");
}

class HighScoreSocialElsewhere : public HighScoreSocialTest {};
INSTANTIATE_TEST_SUITE_P(NotIOS, HighScoreSocialElsewhere,
                         ::testing::Values(PlatformKind::LinuxPlayer, PlatformKind::Android));

// Only the global post happens; the player services are never called, and every finish says so.
TEST_P(HighScoreSocialElsewhere, OnlyTheGlobalTableGetsTheScore) {
  Capture log;
  HighScoreSocial::AuthenticateOnly();
  HighScoreSocial::ReportNativeFinishgameEvent("finishgame,sku=lurn,score=1200,wave=3");
  HighScoreSocial::AuthenticateAndReportProgress("first_win", 100);
  HighScoreSocial::AuthenticateAndShowLeaderboardUIForSKU("lurn");
  EXPECT_EQ(PostedScores(), (std::vector<std::string>{"Score:1200 | Wave:3"}));
  EXPECT_TRUE(services.calls.empty());
  EXPECT_TRUE(log.Contains("HighScoreSocial.ReportNativeFinishgameEvent(): sku 'lurn' not recognized."));
  EXPECT_EQ(HighScoreSocial::LastLeaderboardID(), "hisc_lurn");  // the default, never written here
}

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

TEST(AppEventIdentifier, FixedAtTheFirstCallAndNeverAShortStoredText) {
  Harness h{{.width = 64, .height = 64}};
  const std::string device = platform::Device::uniqueDeviceIdentifier();
  EXPECT_EQ(AppEventIdentifier::MyGUID(), device);
  EXPECT_EQ(platform::Prefs::GetString(AppEventIdentifier::s_Key), device);
  platform::Prefs::SetString(AppEventIdentifier::s_Key, "short");
  EXPECT_EQ(AppEventIdentifier::MyGUID(), device);
  EXPECT_EQ(platform::Prefs::GetString(AppEventIdentifier::s_Key), "short");
}

TEST(AppEventHelper, TvBuildsReportUnderTheirOwnId) {
  Harness h{{.width = 64, .height = 64, .device = "tv"}};
  EXPECT_EQ(AppEventHelper::GetGameID(), "quillboxtv");
}

}  // namespace
}  // namespace qb
