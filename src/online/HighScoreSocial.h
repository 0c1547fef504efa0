// HighScoreSocial.h -- connects finished games to the scoreboards: the global score server everywhere and, on
// iOS only, the game's leaderboard in the player services (PlayerServices.h). Called by the frame results for
// every "finishgame" event, by the first scene to sign in and by the main menu's leaderboard button.
#pragma once

#include <optional>
#include <string>

namespace qb {

struct HighScoreSocial {
  static constexpr const char* s_LastLeaderboardID = "LastLeaderboardID";
  static constexpr const char* kDefaultLeaderboardID = "hisc_lurn";
  static constexpr const char* kLeaderboardsResource = "leaderboards";  // the SKUs that have one, a line each

  // "finishgame,sku=lurn,score=1200,wave=3[,minreport=N]": posts the score to the global table when it
  // reaches minreport (0: any), then reports it to the game's leaderboard when the game has one.
  static void ReportNativeFinishgameEvent(const std::string& s);
  static void ReportToGlobalHighScoreTable(const std::string& sku, int score, int wave, float time);

  // iOS only; elsewhere these do nothing.
  static void AuthenticateOnly();
  static void AuthenticateAndReportScore(int score, const std::string& leaderboardid);
  static void AuthenticateAndReportProgress(const std::string& achievementID, double progressAmount);
  static void AuthenticateAndShowLeaderboardUIForSKU(const std::string& sku);
  static void DoReportScore(int score, const std::string& leaderboardid);
  static void DoReportProgress(const std::string& achievementID, double progressAmount);
  static void ProcessAuthentication(bool success);

  // "hisc_" + sku on iOS for a SKU of the leaderboards resource; nothing otherwise.
  static std::optional<std::string> SKUToLeaderboardID(const std::string& sku);
  static std::string LastLeaderboardID();
  static void SetLastLeaderboardID(const std::string& id);
};

}  // namespace qb
