// HighScoreSocialTest.cpp -- finished games reaching the global table and (on iOS) the leaderboards through a
// recording player-services stand-in.
#include "online/HighScoreSocial.h"

#include <gtest/gtest.h>

#include "online/OnlineFixture.h"
#include "online/PlayerServices.h"
#include "online/ScoreQueue.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"

namespace qb {
namespace {

using platform::Log::Capture;
using platform::PlatformKind;
using testing::Harness;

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
    // std::to_string gives a double six decimals, so a progress of 100 is recorded as
    // "100.000000".
    calls.push_back("progress " + std::to_string(progress) + " in " + achievementID);
    done(succeed);
  }
  std::vector<std::string> calls;
  bool succeed = true;
};

using Calls = std::vector<std::string>;

// The appevent of each queued score post (a post is queued before it goes out).
std::vector<std::string> PostedScores() {
  // The queue is read instead of a server's log, so no server is needed. The tests step no frames
  // between reporting and reading.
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

// The derived fixture adds nothing; it lets the iOS tests and the others below run the same set-up
// with different platforms.
class HighScoreSocialOnIOS : public HighScoreSocialTest {};
INSTANTIATE_TEST_SUITE_P(IOS, HighScoreSocialOnIOS, ::testing::Values(PlatformKind::IPhonePlayer));

TEST_P(HighScoreSocialOnIOS, FinishedGameGoesToTheGlobalTableAndItsLeaderboard) {
  Capture log;
  // The event is split at commas into parts and each part at its equals sign. The leaderboard id
  // is "hisc_" plus the sku, and the sign-in comes before the score is reported.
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
  // The global post and the leaderboard are decided separately. With minreport=5000 a score of
  // 1200 is not posted but still reaches its board, while 6000 goes to both. An unknown sku is
  // posted but has no board, so not even a sign-in happens. Without a readable score or a sku
  // nothing goes anywhere, whereas an unreadable wave or an odd extra part is only left out.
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
    // The recorded calls and the stored queue are both emptied, so each case sees only what its
    // own event caused.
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
  // Sign-in fails from here on, so the score never reaches the player services and "sign in" is
  // the only call.
  services.succeed = false;
  Capture log;
  HighScoreSocial::ReportNativeFinishgameEvent("finishgame,sku=lurn,score=10");
  EXPECT_EQ(services.calls, (Calls{"sign in"}));
  EXPECT_TRUE(log.Contains("Failed to authenticate"));
  // An unknown sku leaves the last board as it was. A known one replaces it even though the
  // sign-in still fails, so the board is chosen without regard to the sign-in's result.
  HighScoreSocial::AuthenticateAndShowLeaderboardUIForSKU("unknown");
  EXPECT_EQ(HighScoreSocial::LastLeaderboardID(), "hisc_lurn");
  HighScoreSocial::AuthenticateAndShowLeaderboardUIForSKU("qdx");
  EXPECT_EQ(HighScoreSocial::LastLeaderboardID(), "hisc_qdx");
}

// The same set-up on two platforms without leaderboards, to show that the limit is iOS and not one
// particular other platform.
class HighScoreSocialElsewhere : public HighScoreSocialTest {};
INSTANTIATE_TEST_SUITE_P(NotIOS, HighScoreSocialElsewhere,
                         ::testing::Values(PlatformKind::LinuxPlayer, PlatformKind::Android));

// Only the global post happens; the player services are never called, and every finish says so.
TEST_P(HighScoreSocialElsewhere, OnlyTheGlobalTableGetsTheScore) {
  Capture log;
  // The sign-in, the finish, the progress and the leaderboard button are all tried, so the empty
  // call list below covers each of these ways to the player services.
  HighScoreSocial::AuthenticateOnly();
  HighScoreSocial::ReportNativeFinishgameEvent("finishgame,sku=lurn,score=1200,wave=3");
  HighScoreSocial::AuthenticateAndReportProgress("first_win", 100);
  HighScoreSocial::AuthenticateAndShowLeaderboardUIForSKU("lurn");
  EXPECT_EQ(PostedScores(), (std::vector<std::string>{"Score:1200 | Wave:3"}));
  EXPECT_TRUE(services.calls.empty());
  EXPECT_TRUE(log.Contains("HighScoreSocial.ReportNativeFinishgameEvent(): sku 'lurn' not recognized."));
  EXPECT_EQ(HighScoreSocial::LastLeaderboardID(), "hisc_lurn");  // the default, never written here
}

}  // namespace
}  // namespace qb
