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
};

// A store that cannot do what was asked (unreachable, full, broken): the route answers 503, so a client's
// queue keeps the post for later.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Each listed game's best scores and the newest score id, read from one snapshot of the store.
struct TopScoreTables {
  std::vector<ScoreRow> rows;  // by game in the order asked, then place
  long long newestId = 0;      // 0 when no score is stored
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
  virtual TopScoreTables TopScores(const std::vector<std::string>& gameids, int perGame) = 0;
  virtual long long NewestScoreId() = 0;
  // Retention: deletes at most limit scores received before scoresBefore and as many events before eventsBefore
  // (received times, "" deletes none); the number of rows deleted.
  virtual int Forget(const std::string& scoresBefore, const std::string& eventsBefore, int limit) = 0;
  virtual std::vector<EventRecord> Events(int newestCount) = 0;  // the newest first (tests and tools)
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is an SQLite file path. The tables
// are made when missing. Throws StoreError when the store cannot be opened.
std::unique_ptr<Store> OpenStore(const std::string& location, int connections, std::chrono::milliseconds deadline);

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections, std::chrono::milliseconds deadline);
std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections, std::chrono::milliseconds deadline);

std::string NowUtc();  // "2026-01-31 12:34:56", the received time of a stored row
std::string DaysAgoUtc(int days);  // the received time that many days ago

}  // namespace qb::server
