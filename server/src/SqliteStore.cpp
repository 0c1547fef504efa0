// SqliteStore.cpp -- the store in one SQLite file (WAL, so readers never wait for the one writer; every commit
// synced, so what is acknowledged is on disk).
#include <sqlite3.h>

#include <map>
#include <mutex>

#include "ConnectionPool.h"
#include "Store.h"

namespace qb::server {
namespace {

// Scores, events and the replay jobs of scores are kept in three tables, reached through a pool of
// connections that each cache their prepared statements. A store call borrows a connection, binds
// one of the SQL constants below, steps it and copies the columns out; calls that must read and
// write as one unit wrap this in a Transaction. A run starts as waiting, is leased to a worker for
// a limited time, and leaves that state when the worker holding the lease records a verdict.
// Failures surface as StoreError, and an open transaction is then rolled back by its destructor.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS scores (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  gameid TEXT NOT NULL, score INTEGER NOT NULL, wire TEXT NOT NULL,
  platform TEXT NOT NULL, builddate TEXT NOT NULL, userid TEXT NOT NULL,
  entryid TEXT, received TEXT NOT NULL, UNIQUE (userid, entryid));
CREATE INDEX IF NOT EXISTS scores_best ON scores (gameid, score DESC, id);
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  gameid TEXT NOT NULL, appevent TEXT NOT NULL,
  platform TEXT NOT NULL, builddate TEXT NOT NULL, userid TEXT NOT NULL, received TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS runs (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  score_id INTEGER NOT NULL UNIQUE, gameid TEXT NOT NULL, score INTEGER NOT NULL,
  gameover TEXT NOT NULL, journal TEXT NOT NULL,
  state TEXT NOT NULL DEFAULT 'waiting', detail TEXT NOT NULL DEFAULT '',
  lease_owner TEXT, lease_until INTEGER NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0,
  checked INTEGER, received TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS runs_waiting ON runs (id) WHERE state = 'waiting';
CREATE INDEX IF NOT EXISTS runs_verified ON runs (gameid, score DESC, score_id) WHERE state = 'verified';
CREATE INDEX IF NOT EXISTS runs_checked ON runs (checked);
)sql";

// A repeated (userid, entryid) pair inserts nothing, which Commit reads as a duplicate. NULLs are
// distinct in a UNIQUE constraint, so scores without an entryid are stored each time.
constexpr const char* kAddScore =
    "INSERT INTO scores (gameid, score, wire, platform, builddate, userid, entryid, received) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (userid, entryid) DO NOTHING";
// One game's table walks the scores_best index and stops after perGame rows, whatever the table holds.
constexpr const char* kTopOfGame =
    "SELECT s.score, s.wire, s.platform, s.received, COALESCE(r.state, '') FROM scores s"
    " LEFT JOIN runs r ON r.score_id = s.id WHERE s.gameid = ? ORDER BY s.score DESC, s.id LIMIT ?";
// Only verified scores: a walk of the verified runs' index.
constexpr const char* kVerifiedTopOfGame =
    "SELECT s.score, s.wire, s.platform, s.received, r.state FROM runs r JOIN scores s ON s.id = r.score_id"
    " WHERE r.gameid = ? AND r.state = 'verified' ORDER BY r.score DESC, r.score_id LIMIT ?";
constexpr const char* kNewestId = "SELECT COALESCE(MAX(id), 0) FROM scores";
// Old rows have the lowest ids, so the oldest first is a walk of the primary key that stops at the limit.
constexpr const char* kForgetScores =
    "DELETE FROM scores WHERE id IN (SELECT id FROM scores WHERE received < ? ORDER BY id LIMIT ?)";
constexpr const char* kForgetEvents =
    "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE received < ? ORDER BY id LIMIT ?)";
// The game and score are copied from the stored score, not taken from the caller, so the
// runs_verified index ranks by the same numbers. No matching score and an existing run both insert
// nothing; AddRun uses kScoreOfEntry to tell them apart.
constexpr const char* kAddRun =
    "INSERT INTO runs (score_id, gameid, score, gameover, journal, received)"
    " SELECT id, gameid, score, ?, ?, ? FROM scores WHERE userid = ? AND entryid = ?"
    " ON CONFLICT (score_id) DO NOTHING";
constexpr const char* kScoreOfEntry = "SELECT 1 FROM scores WHERE userid = ? AND entryid = ?";
// The waiting runs' index in id order, past the few that are leased: the oldest free job.
constexpr const char* kFreeRun =
    "SELECT r.id, r.gameid, r.score, s.wire, r.gameover, r.journal, r.attempts + 1 FROM runs r"
    " JOIN scores s ON s.id = r.score_id"
    " WHERE r.state = 'waiting' AND r.lease_until < CAST(strftime('%s', 'now') AS INTEGER) ORDER BY r.id LIMIT 1";
// The attempt is counted when the lease is taken, so a worker that dies during its replay has
// still used one up. With 30 seconds at time 1000 the lease runs until 1030, and kFreeRun offers
// the run again from 1031.
constexpr const char* kLease =
    "UPDATE runs SET lease_owner = ?, lease_until = CAST(strftime('%s', 'now') AS INTEGER) + ?,"
    " attempts = attempts + 1 WHERE id = ?";
// This matches only while the run is waiting and leased to this worker, so a verdict that comes
// after another worker took over changes no row. An expired lease that nobody else took still
// counts, since lease_until is not tested. checked becomes one more than the highest so far (41
// gives 42), which is how NewestCheck shows that a verdict was recorded.
constexpr const char* kFinishRun =
    "UPDATE runs SET state = ?, detail = ?, lease_owner = NULL,"
    " checked = (SELECT COALESCE(MAX(checked), 0) + 1 FROM runs)"
    " WHERE id = ? AND lease_owner = ? AND state = 'waiting'";
constexpr const char* kNewestCheck = "SELECT COALESCE(MAX(checked), 0) FROM runs";
constexpr const char* kWaitingRuns = "SELECT COUNT(*) FROM runs WHERE state = 'waiting'";
constexpr const char* kRunCheck =
    "SELECT r.state, r.detail FROM runs r JOIN scores s ON s.id = r.score_id WHERE s.userid = ? AND s.entryid = ?";
constexpr const char* kForgetRuns =
    "DELETE FROM runs WHERE id IN (SELECT id FROM runs WHERE received < ? ORDER BY id LIMIT ?)";
constexpr const char* kAddEvent =
    "INSERT INTO events (gameid, appevent, platform, builddate, userid, received) VALUES (?, ?, ?, ?, ?, ?)";
constexpr const char* kEvents =
    "SELECT gameid, appevent, platform, builddate, userid FROM events ORDER BY id DESC LIMIT ?";

// One connection and its prepared statements, made on first use and kept.
class Connection {
 public:
  // A constructor that throws runs no destructor, so a failed start closes the handle itself (SQLite hands one
  // back even when the open fails).
  // A lock another program holds is waited for up to deadline, then the call fails.
  Connection(const std::string& path, std::chrono::milliseconds deadline) {
    try {
      // NOMUTEX turns off SQLite's own locking of the handle, so a connection may be used by just
      // one thread at a time; each store call borrows one for itself.
      if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          nullptr) != SQLITE_OK)
        Fail("cannot open " + path);
      sqlite3_busy_timeout(db_, static_cast<int>(deadline.count()));
      Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    } catch (const StoreError&) {
      sqlite3_close(db_);
      throw;
    }
  }
  ~Connection() {
    // Statements go first, because sqlite3_close refuses to close a handle that still has
    // unfinalized ones.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  void Exec(const char* sql) {
    char* error = nullptr;
    // SQLite allocates the message, so it is copied and freed before the throw.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string text = error ? error : "unknown error";
      sqlite3_free(error);
      throw StoreError("sqlite: " + text);
    }
  }

  // A parameter: text, an integer or NULL.
  struct Param {
    std::string text;
    bool isInt = false;
    sqlite3_int64 number = 0;
    bool isNull = false;
  };
  // The statement stays bound until the Query ends, which resets it so no read stays open between calls.
  struct Query {
    sqlite3_stmt* s;
    ~Query() { sqlite3_reset(s); }
    operator sqlite3_stmt*() const { return s; }
  };
  // The statement for sql with its parameters bound in order (every call binds every parameter).
  Query Bind(const char* sql, const std::vector<Param>& params) {
    // The cache is keyed by the pointer, not the text, so sql must be a constant that outlives the
    // connection. s refers to the map's slot: prepare fills it in place, and a failed prepare
    // leaves it null, so the next call tries again. Two live Queries of the same sql on one
    // connection would share a statement, so the first must end before the second is bound.
    sqlite3_stmt*& s = statements_[sql];
    if (!s && sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) Fail("cannot prepare");
    // SQLite numbers parameters from 1, hence i + 1. Text is bound as SQLITE_TRANSIENT so that
    // SQLite copies it: the params are often temporaries that are gone before the statement is
    // stepped.
    for (int i = 0; i < static_cast<int>(params.size()); ++i) {
      const Param& p = params[static_cast<size_t>(i)];
      if (p.isNull)
        sqlite3_bind_null(s, i + 1);
      else if (p.isInt)
        sqlite3_bind_int64(s, i + 1, p.number);
      else
        sqlite3_bind_text(s, i + 1, p.text.data(), static_cast<int>(p.text.size()), SQLITE_TRANSIENT);
    }
    return Query{s};
  }

  // True means a row is ready to read, false that the statement has finished. A write has to be
  // stepped too, since binding alone runs nothing. Anything else, such as a lock not obtained
  // within the busy timeout, throws.
  bool StepRow(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("step failed");
    return false;
  }

  // Rows changed by the last completed INSERT, UPDATE or DELETE on this connection. Read it before
  // the next write; a SELECT in between does not alter it.
  int Changes() { return sqlite3_changes(db_); }
  sqlite3* db() { return db_; }

  // sqlite3_errmsg describes the handle's most recent failure, so call this before any other
  // SQLite call on it.
  [[noreturn]] void Fail(const std::string& what) { throw StoreError("sqlite: " + what + ": " + sqlite3_errmsg(db_)); }

 private:
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

using Param = Connection::Param;

// A transaction on one connection, rolled back unless committed.
class Transaction {
 public:
  Transaction(Connection& c, const char* begin) : c_(c) { c_.Exec(begin); }
  ~Transaction() {
    // Calls sqlite3_exec directly, because Exec throws and this may run while another exception is
    // unwinding. Callers declare the borrowed connection before the Transaction, so the rollback
    // comes before the connection is given back.
    if (!done_) sqlite3_exec(c_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    c_.Exec("COMMIT");
    // Set only after COMMIT succeeded; when it throws, the destructor still rolls back.
    done_ = true;
  }

 private:
  Connection& c_;
  bool done_ = false;
};

Param Text(const std::string& text) { return {text}; }
Param Int(sqlite3_int64 n) { return {{}, true, n}; }
// An empty string becomes NULL, which keeps scores without an entryid from colliding with each
// other.
Param TextOrNull(const std::string& text) { return text.empty() ? Param{{}, false, 0, true} : Text(text); }

std::string Column(sqlite3_stmt* s, int i) {
  const auto* text = sqlite3_column_text(s, i);
  // NULL reads as an empty string. The length comes from SQLite, so text with a zero byte inside
  // is not cut short; it is asked for after the text, as the conversion to text can change it.
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, i))) : "";
}

class SqliteStore : public Store {
 public:
  SqliteStore(const std::string& path, int connections, std::chrono::milliseconds deadline) : deadline_(deadline) {
    auto first = std::make_unique<Connection>(path, deadline);
    // The tables are created before the other connections open; IF NOT EXISTS makes this harmless
    // on an existing file. The pool gets this connection even when connections is below 1.
    first->Exec(kSchema);
    pool_.Add(std::move(first));
    for (int i = 1; i < connections; ++i) pool_.Add(std::make_unique<Connection>(path, deadline));
  }

  std::vector<Added> Commit(const std::vector<ScoreRecord>& scores, const std::vector<EventRecord>& events) override {
    auto c = pool_.Borrow(deadline_);
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the batch. The scores and events are stored together or, if a step
    // throws, not at all.
    Transaction transaction(*c, "BEGIN IMMEDIATE");
    std::vector<Added> added;
    const std::string received = NowUtc();
    for (const ScoreRecord& r : scores) {
      c->StepRow(c->Bind(kAddScore, {Text(r.gameid), Int(r.score), Text(r.wire), Text(r.platform), Text(r.builddate),
                                     Text(r.userid), TextOrNull(r.entryid), Text(received)}));
      // One result per score, in the order given. An entry that appears twice in one batch is
      // Stored the first time and Duplicate the second, since the transaction sees its own
      // inserts.
      added.push_back(c->Changes() == 1 ? Added::Stored : Added::Duplicate);
    }
    for (const EventRecord& e : events)
      c->StepRow(c->Bind(kAddEvent, {Text(e.gameid), Text(e.appevent), Text(e.platform), Text(e.builddate),
                                     Text(e.userid), Text(received)}));
    transaction.Commit();
    return added;
  }

  TopScoreTables TopScores(const std::vector<std::string>& gameids, int perGame, bool verifiedOnly) override {
    auto c = pool_.Borrow(deadline_);
    // One read transaction covers every query below, so the newest ids belong to the same state of
    // the database as the rows. Read separately, an id could already count a score that the tables
    // lack, and ScoreBoard would take its board for current.
    Transaction snapshot(*c, "BEGIN");
    TopScoreTables tables;
    for (const std::string& gameid : gameids) {
      // Reset at the end of each pass, which lets the next game bind the same cached statement.
      auto s = c->Bind(verifiedOnly ? kVerifiedTopOfGame : kTopOfGame, {Text(gameid), Int(perGame)});
      for (int place = 1; c->StepRow(s); ++place)
        tables.rows.push_back(
            {gameid, place, sqlite3_column_int(s, 0), Column(s, 1), Column(s, 2), Column(s, 3), Column(s, 4)});
    }
    tables.newestId = NewestId(*c);
    tables.newestCheck = Single(*c, kNewestCheck, {});
    snapshot.Commit();
    return tables;
  }

  long long NewestScoreId() override {
    auto c = pool_.Borrow(deadline_);
    return NewestId(*c);
  }

  int Forget(const std::string& scoresBefore, const std::string& eventsBefore, int limit) override {
    auto c = pool_.Borrow(deadline_);
    int deleted = 0;
    // Runs age by the scores' cutoff. An empty cutoff skips its table, and limit applies to each
    // table: with a limit of 100 one call can delete up to 300 rows. There is no surrounding
    // transaction, so each DELETE commits by itself and those already done stay if a later one
    // fails.
    for (const auto& [sql, before] : {std::pair{kForgetScores, scoresBefore}, std::pair{kForgetRuns, scoresBefore},
                                      std::pair{kForgetEvents, eventsBefore}}) {
      if (before.empty()) continue;
      c->StepRow(c->Bind(sql, {Text(before), Int(limit)}));
      deleted += c->Changes();
    }
    return deleted;
  }

  std::vector<EventRecord> Events(int newestCount) override {
    auto c = pool_.Borrow(deadline_);
    auto s = c->Bind(kEvents, {Int(newestCount)});
    std::vector<EventRecord> events;
    while (c->StepRow(s)) events.push_back({Column(s, 0), Column(s, 1), Column(s, 2), Column(s, 3), Column(s, 4)});
    return events;
  }

  RunAdded AddRun(const RunRecord& run) override {
    auto c = pool_.Borrow(deadline_);
    // The write lock keeps the score from being added or forgotten between the insert and the
    // lookup that explains why nothing was inserted.
    Transaction transaction(*c, "BEGIN IMMEDIATE");
    c->StepRow(c->Bind(kAddRun, {Text(run.gameover), Text(run.journal), Text(NowUtc()), Text(run.userid),
                                 Text(run.entryid)}));
    const bool stored = c->Changes() == 1;
    const bool scored = stored || Single(*c, kScoreOfEntry, {Text(run.userid), Text(run.entryid)}) == 1;
    transaction.Commit();
    return stored ? RunAdded::Stored : scored ? RunAdded::Duplicate : RunAdded::NoScore;
  }

  std::optional<RunJob> LeaseRun(const std::string& worker, int leaseSeconds) override {
    auto c = pool_.Borrow(deadline_);
    // The write lock is taken before the search, so two workers cannot find the same free run and
    // both lease it.
    Transaction transaction(*c, "BEGIN IMMEDIATE");
    std::optional<RunJob> job;
    {
      // The block ends the Query, so the read is reset before the update; the job keeps copies of
      // its columns. Its attempts value is already one higher than the row's and agrees with the
      // row once kLease has run.
      auto s = c->Bind(kFreeRun, {});
      // With no free run the transaction is rolled back on the way out, having changed nothing.
      if (!c->StepRow(s)) return std::nullopt;
      job = RunJob{sqlite3_column_int64(s, 0), Column(s, 1), sqlite3_column_int(s, 2), Column(s, 3),
                   Column(s, 4), Column(s, 5), sqlite3_column_int(s, 6)};
    }
    c->StepRow(c->Bind(kLease, {Text(worker), Int(leaseSeconds), Int(job->id)}));
    transaction.Commit();
    return job;
  }

  bool FinishRun(long long id, const std::string& worker, const std::string& verdict,
                 const std::string& detail) override {
    auto c = pool_.Borrow(deadline_);
    c->StepRow(c->Bind(kFinishRun, {Text(verdict), Text(detail), Int(id), Text(worker)}));
    // False when the lease had passed on, the run already had a verdict, or the run is gone.
    return c->Changes() == 1;
  }

  long long NewestCheck() override {
    auto c = pool_.Borrow(deadline_);
    return Single(*c, kNewestCheck, {});
  }

  long long WaitingRuns() override {
    auto c = pool_.Borrow(deadline_);
    return Single(*c, kWaitingRuns, {});
  }

  std::optional<std::pair<std::string, std::string>> RunCheck(const std::string& userid,
                                                              const std::string& entryid) override {
    auto c = pool_.Borrow(deadline_);
    auto s = c->Bind(kRunCheck, {Text(userid), Text(entryid)});
    // Empty when the entry has no score or its score has no run; a run not yet judged gives
    // "waiting" with an empty detail.
    if (!c->StepRow(s)) return std::nullopt;
    return std::pair{Column(s, 0), Column(s, 1)};
  }

 private:
  static long long NewestId(Connection& c) { return Single(c, kNewestId, {}); }
  // The first column of the first row of sql, 0 when it has none.
  static long long Single(Connection& c, const char* sql, const std::vector<Param>& params) {
    auto s = c.Bind(sql, params);
    return c.StepRow(s) ? sqlite3_column_int64(s, 0) : 0;
  }

  const std::chrono::milliseconds deadline_;
  ConnectionPool<Connection> pool_;
};

}  // namespace

// SQLite's memory statistics take one mutex on every allocation of every connection, which pages served at once
// spent most of their time waiting on; nothing here reads them. The setting must come before the library starts.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections, std::chrono::milliseconds deadline) {
  static std::once_flag withoutMemoryStatistics;
  // Done once per process, because sqlite3_config is refused while SQLite is running, as it is
  // when a further store is opened beside an open one.
  std::call_once(withoutMemoryStatistics, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return std::make_unique<SqliteStore>(path, connections, deadline);
}

}  // namespace qb::server
