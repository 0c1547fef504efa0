// HighScoreSocial.cpp -- reading the finish event and handing its score to the global table and the
// platform leaderboard.
#include "online/HighScoreSocial.h"

#include "wire/FinishEvent.h"
#include "wire/ProtocolText.h"
#include "wire/GlobalHighScoreEntry.h"
#include "bridge/RunJournal.h"
#include "online/GlobalHighScoreTable.h"
#include "online/PlayerServices.h"
#include "wire/Text.h"
#include "platform/device/Device.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"
#include "platform/io/Resources.h"

namespace qb {
namespace {

namespace Log = platform::Log;
using protocol::Split;

// Gates both the sign-in requests and the SKU lookup, so on any other platform only the global
// table receives scores.
bool OnIOS() { return platform::Device::platformKind() == platform::PlatformKind::IPhonePlayer; }

}  // namespace

// Both checks come before any posting, so an event without a sku or with a score of 0 or less
// reaches neither board. The minreport test covers the global table alone: with minreport=1000, a
// score of 900 skips that table but still goes on to the leaderboard step, while 1000 goes to
// both.
void HighScoreSocial::ReportNativeFinishgameEvent(const std::string& s) {
  Log::Info("HighScoreSocial.ReportNativeFinishgameEvent('" + Log::Printable(s) + "');");
  const FinishEvent event =
      ReadFinishEvent(s, [](std::string_view part) { Log::Info("Part: '" + Log::Printable(part) + "'"); });
  if (event.sku.empty()) {
    Log::Warning("HighScoreSocial.ReportNativeFinishgameEvent(): no sku parsed.");
    return;
  }
  if (event.score <= 0) {
    Log::Warning("HighScoreSocial.ReportNativeFinishgameEvent(): no score parsed.");
    return;
  }
  // The journal of the play session so far ends with this game over: the run that made the score, which the
  // server replays to verify it. A run played with cheats goes as it was played, its cheat keys in it.
  if (event.minreport == 0 || event.score >= event.minreport) {
    // With a journal being recorded, its encoded text and the raw event string travel with the
    // entry; otherwise the entry goes alone. The entry's time is 0 on both paths.
    if (RunJournal::Recording())
      GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry(event.sku, event.score, event.wave, 0),
                                        {RunJournal::Encoded(), s});
    else
      ReportToGlobalHighScoreTable(event.sku, event.score, event.wave, 0);
  }
  if (std::optional<std::string> id = SKUToLeaderboardID(event.sku)) {
    // Stored before sign-in is tried, so the ID is remembered even when authentication or the
    // report fails.
    SetLastLeaderboardID(*id);
    AuthenticateAndReportScore(event.score, *id);
  } else {
    // Off iOS the lookup yields nothing for every SKU, so this warning also appears there for
    // games that do have a leaderboard.
    Log::Warning("HighScoreSocial.ReportNativeFinishgameEvent(): sku '" + Log::Printable(event.sku) + "' not recognized.");
  }
}

void HighScoreSocial::ReportToGlobalHighScoreTable(const std::string& sku, int score, int wave, float time) {
  GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry(sku, score, wave, time));
}

void HighScoreSocial::AuthenticateOnly() {
  if (OnIOS()) PlayerServices::Current().Authenticate(ProcessAuthentication);
}

void HighScoreSocial::AuthenticateAndReportScore(int score, const std::string& leaderboardid) {
  if (!OnIOS()) return;
  // Score and ID are captured by value because the answer may come after this call has returned,
  // when the reference parameter could dangle. The score is sent only after a successful sign-in.
  PlayerServices::Current().Authenticate([score, leaderboardid](bool success) {
    ProcessAuthentication(success);
    if (success) DoReportScore(score, leaderboardid);
  });
}

void HighScoreSocial::AuthenticateAndReportProgress(const std::string& achievementID, double progressAmount) {
  if (!OnIOS()) return;
  PlayerServices::Current().Authenticate([achievementID, progressAmount](bool success) {
    ProcessAuthentication(success);
    if (success) DoReportProgress(achievementID, progressAmount);
  });
}

void HighScoreSocial::AuthenticateAndShowLeaderboardUIForSKU(const std::string& sku) {
  if (!OnIOS()) return;
  // A SKU without a leaderboard leaves the stored ID as it was, and sign-in is still requested.
  if (std::optional<std::string> id = SKUToLeaderboardID(sku)) SetLastLeaderboardID(*id);
  PlayerServices::Current().Authenticate(ProcessAuthentication);
}

void HighScoreSocial::DoReportScore(int score, const std::string& leaderboardid) {
  PlayerServices::Current().ReportScore(static_cast<long long>(score), leaderboardid, [score](bool success) {
    Log::Info(success ? "Reported score " + std::to_string(score) + " successfully" : "Failed to report score");
  });
}

void HighScoreSocial::DoReportProgress(const std::string& achievementID, double progressAmount) {
  PlayerServices::Current().ReportProgress(achievementID, progressAmount, [achievementID, progressAmount](bool success) {
    // The narrowing to float affects only the logged text; the service is given the full double.
    Log::Info(success ? "Reported progress " + wire::ShortestDecimal(static_cast<float>(progressAmount)) + " in " +
                            achievementID + " successfully"
                      : "Failed to report progress");
  });
}

void HighScoreSocial::ProcessAuthentication(bool success) {
  Log::Info(success ? "Authenticated..." : "Failed to authenticate");
}

std::optional<std::string> HighScoreSocial::SKUToLeaderboardID(const std::string& sku) {
  if (!OnIOS()) return std::nullopt;
  // A missing resource reads as an empty list, so no SKU has a leaderboard then.
  const std::string list = platform::Resources::TryReadText(kLeaderboardsResource).value_or("");
  for (std::string line : Split(list, '\n')) {
    // The line is a copy, so the carriage return of a CRLF file can be dropped before comparing.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The whole line must match: "lurn" gives "hisc_lurn", but a line "lurn2" does not match it.
    // Blank lines are skipped, so an empty SKU finds nothing.
    if (!line.empty() && line == sku) return "hisc_" + sku;
  }
  return std::nullopt;
}

std::string HighScoreSocial::LastLeaderboardID() {
  return platform::Prefs::GetString(s_LastLeaderboardID, kDefaultLeaderboardID);
}

void HighScoreSocial::SetLastLeaderboardID(const std::string& id) { platform::Prefs::SetString(s_LastLeaderboardID, id); }

}  // namespace qb
