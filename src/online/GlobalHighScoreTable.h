// GlobalHighScoreTable.h -- the global score server's client: posts a finished game's score, fetches each
// game's world best and caches it for the run. Requests are frame tasks of one component on a scene object
// that survives scene changes; answers come back through callbacks on the main thread. Every post goes
// through the ScoreQueue, so a score made without a server is sent again later (see ScoreQueue.h).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "wire/GlobalHighScoreEntry.h"
#include "platform/io/Http.h"
#include "platform/scene/Component.h"

namespace qb {

class GlobalHighScoreTable : public platform::Component {
 public:
  static constexpr const char* kObjectName = "GlobalHighScoreTable";
  static constexpr const char* kGameIDPrefix = "com.vexo.vexo1";
  using Callback = std::function<void(const GlobalHighScoreEntry&)>;
  using BestsMap = std::map<std::string, std::optional<GlobalHighScoreEntry>>;  // game id -> best, or asked

  // "com.vexo.vexo1-" + gameKey, every space made "_".
  static std::string MakeGameID(const std::string& gameKey);

  // Posts the entry (nothing for a score of 0 or less) to "logscore" with its entry id; whatever the
  // outcome, the game's cached best is dropped so the next GetGlobalHighScore asks again. Inside the
  // development editor nothing is sent and the cache stays.
  static void ReportScore(const GlobalHighScoreEntry& ghse);
  // The same with the run that made the score: its journal follows the score, under the same entry id, to
  // "logrun" (an addition of ours that the server replays to verify the score), through the queue as well.
  struct FinishedRun {
    std::string journal;   // RunJournal::Encoded() at the game over
    std::string gameOver;  // the finish event ("finishgame,sku=glim,score=1200,wave=3")
  };
  static void ReportScore(const GlobalHighScoreEntry& ghse, const FinishedRun& run);
  // The cached best of ghse.ModeID, or nothing; the first call for a game starts its one fetch. A fetch that
  // fails leaves nothing cached and none is tried again until the next post for that game.
  static std::optional<GlobalHighScoreEntry> GetGlobalHighScore(const GlobalHighScoreEntry& ghse);
  // Fetches the best of ghse.ModeID from "getbestx" and hands it to callback (which may be empty); an error or
  // an HTML page calls nothing.
  static void SimpleUpdateGlobalHighScore(const GlobalHighScoreEntry& ghse, Callback callback);
  static void RetrieveGlobalHighScore(const GlobalHighScoreEntry& ghse, Callback callback);
  static const BestsMap& Bests();

  // Sends the queued posts again, oldest first, skipping those already on their way; stops at the first that
  // finds no server, so the rest wait for the next try. One pass at a time. Called at start and at each
  // main menu start.
  static void SendQueuedScores();  // and the queued runs whose score went

  void OnDestroy() override;

 private:
  static GlobalHighScoreTable* ghst();  // made on first use, and again after it was destroyed
  static void Report(const GlobalHighScoreEntry& ghse, const FinishedRun* run);
  platform::Task PostScore(platform::HttpForm fields);
  platform::Task GetBest(GlobalHighScoreEntry ghse, Callback callback);
  platform::Task SendQueued();
};

}  // namespace qb
