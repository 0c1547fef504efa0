// Store.h -- where the reference server keeps scores and events: one interface, an SQLite file by default and
// PostgreSQL for a server that runs on several machines. The routes call it from many threads at once.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qb::server {

// One accepted score post. wire is the entry's wire representation as the server writes it back.
struct ScoreRecord {
  std::string gameid;
  int score = 0;
  std::string wire;
  std::string platform, builddate, userid;
  std::string entryid;  // "" when the client sent none
};

struct EventRecord {
  std::string gameid, appevent, platform, builddate, userid;
};

// A row of the all-scores page: the game, its place in that game's table (from 1), the stored entry.
struct ScoreRow {
  std::string gameid;
  int place = 0;
  int score = 0;
  std::string wire, platform, received;
  std::string check;  // the verification of its run: "" (no run sent), "waiting" or a verdict (RunVerdict)
};

// A run sent with a score (logrun): the journal a verification worker replays, under the score's entry id.
struct RunRecord {
  std::string userid, entryid;  // the score's
  std::string gameover;         // the game-over line the app saw ("finishgame,sku=glim,score=1200,wave=3")
  std::string journal;          // the journal as it travels: base64url text (wire/Base64.h)
};

// A verification job as a worker leases it: the run and what its score claims.
struct RunJob {
  long long id = 0;
  std::string gameid;
  int score = 0;
  std::string wire;  // the stored score's wire representation
  std::string gameover, journal;
  int attempts = 0;  // leases so far, this one included
};

// What a worker found: the run replays to the score and game-over line posted (verified; with cheat keys,
// cheated), to another outcome (refuted), or could not be replayed (unverifiable: an unknown library build, a
// damaged journal, a replay over its caps, crashed or timed out).
namespace RunVerdict {
inline constexpr const char* kWaiting = "waiting";
inline constexpr const char* kVerified = "verified";
inline constexpr const char* kCheated = "cheated";
inline constexpr const char* kRefuted = "refuted";
inline constexpr const char* kUnverifiable = "unverifiable";
}  // namespace RunVerdict

// A store that cannot do what was asked (unreachable, full, broken): the route answers 503, so a client's
// queue keeps the post for later.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each listed game's best scores and the newest score id, read from one snapshot of the store.
struct TopScoreTables {
  std::vector<ScoreRow> rows;  // by game in the order asked, then place
  long long newestId = 0;      // 0 when no score is stored
  long long newestCheck = 0;   // NewestCheck() as of the same snapshot
};

/*
 * Every statement binds its values as parameters; no text from a request is ever part of the SQL. A score
 * with an entry id is stored once per installation: a second post with the same userid and entry id changes
 * nothing and reports Duplicate (so two installations whose ids happened to match never drop each other's).
 * Every call keeps to the store's deadline: a connection that does not come free, a lock that is not given, a
 * database that does not answer in time all throw StoreError. Safe to call from any thread; each store keeps a
 * small pool of connections.
 */
class Store {
 public:
  enum class Added { Stored, Duplicate };

  virtual ~Store() = default;
  // One transaction: when it returns, every score and event given is on disk (an Added per score, in order).
  virtual std::vector<Added> Commit(const std::vector<ScoreRecord>& scores, const std::vector<EventRecord>& events) = 0;
  // verifiedOnly ranks only the scores whose run was verified.
  virtual TopScoreTables TopScores(const std::vector<std::string>& gameids, int perGame, bool verifiedOnly) = 0;
  TopScoreTables TopScores(const std::vector<std::string>& gameids, int perGame) {
    return TopScores(gameids, perGame, false);
  }
  virtual long long NewestScoreId() = 0;
  // Retention: deletes at most limit scores received before scoresBefore and as many events before eventsBefore
  // (received times, "" deletes none); the number of rows deleted.
  virtual int Forget(const std::string& scoresBefore, const std::string& eventsBefore, int limit) = 0;
  virtual std::vector<EventRecord> Events(int newestCount) = 0;  // the newest first (tests and tools)

  /*
   * Runs and their verification. A run is kept once per score (the score its userid and entry id name, which
   * must be stored first) and waits as a job. Workers lease the oldest waiting job whose lease is free or has
   * expired (PostgreSQL: FOR UPDATE SKIP LOCKED, so workers never wait on each other; SQLite: its one writer),
   * so a job whose worker died is leased again once its lease runs out. Only the holder of the current lease
   * may record a verdict, and only while the job waits: each run gets exactly one verdict. Lease times come from
   * the database's clock, so workers on several machines agree.
   */
  enum class RunAdded { Stored, Duplicate, NoScore };
  virtual RunAdded AddRun(const RunRecord& run) = 0;
  virtual std::optional<RunJob> LeaseRun(const std::string& worker, int leaseSeconds) = 0;
  virtual bool FinishRun(long long id, const std::string& worker, const std::string& verdict,
                         const std::string& detail) = 0;  // false: the lease is no longer the worker's
  virtual long long NewestCheck() = 0;  // grows with every verdict; 0 before the first
  virtual long long WaitingRuns() = 0;
  // The verdict and its detail of the run of a score (by userid and entry id); nullopt when it has no run.
  virtual std::optional<std::pair<std::string, std::string>> RunCheck(const std::string& userid,
                                                                      const std::string& entryid) = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is an SQLite file path. The tables
// are made when missing. Throws StoreError when the store cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& location, int connections, std::chrono::milliseconds deadline);

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections, std::chrono::milliseconds deadline);
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections, std::chrono::milliseconds deadline);

std::string NowUtc();  // "2026-01-31 12:34:56", the received time of a stored row
std::string DaysAgoUtc(int days);  // the received time that many days ago

}  // namespace qb::server
