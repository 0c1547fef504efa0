// SqliteStore.cpp -- the store in one SQLite file (WAL, so readers never wait for the one writer; every commit
// synced, so what is acknowledged is on disk).
#include <sqlite3.h>

#include <map>
#include <mutex>

#include "ConnectionPool.h"
#include "Store.h"

namespace qb::server {
namespace {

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
)sql";

constexpr const char* kAddScore =
    "INSERT INTO scores (gameid, score, wire, platform, builddate, userid, entryid, received) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (userid, entryid) DO NOTHING";
// One game's table walks the scores_best index and stops after perGame rows, whatever the table holds.
constexpr const char* kTopOfGame =
    "SELECT score, wire, platform, received FROM scores WHERE gameid = ? ORDER BY score DESC, id LIMIT ?";
constexpr const char* kNewestId = "SELECT COALESCE(MAX(id), 0) FROM scores";
// Old rows have the lowest ids, so the oldest first is a walk of the primary key that stops at the limit.
constexpr const char* kForgetScores =
    "DELETE FROM scores WHERE id IN (SELECT id FROM scores WHERE received < ? ORDER BY id LIMIT ?)";
constexpr const char* kForgetEvents =
    "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE received < ? ORDER BY id LIMIT ?)";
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
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  void Exec(const char* sql) {
    char* error = nullptr;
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
    sqlite3_stmt*& s = statements_[sql];
    if (!s && sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) Fail("cannot prepare");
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

  bool StepRow(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("step failed");
    return false;
  }

  int Changes() { return sqlite3_changes(db_); }
  sqlite3* db() { return db_; }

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
    if (!done_) sqlite3_exec(c_.db(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    c_.Exec("COMMIT");
    done_ = true;
  }

 private:
  Connection& c_;
  bool done_ = false;
};

Param Text(const std::string& text) { return {text}; }
Param Int(sqlite3_int64 n) { return {{}, true, n}; }
Param TextOrNull(const std::string& text) { return text.empty() ? Param{{}, false, 0, true} : Text(text); }

std::string Column(sqlite3_stmt* s, int i) {
  const auto* text = sqlite3_column_text(s, i);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, i))) : "";
}

class SqliteStore : public Store {
 public:
  SqliteStore(const std::string& path, int connections, std::chrono::milliseconds deadline) : deadline_(deadline) {
    auto first = std::make_unique<Connection>(path, deadline);
    first->Exec(kSchema);
    pool_.Add(std::move(first));
    for (int i = 1; i < connections; ++i) pool_.Add(std::make_unique<Connection>(path, deadline));
  }

  std::vector<Added> Commit(const std::vector<ScoreRecord>& scores, const std::vector<EventRecord>& events) override {
    auto c = pool_.Borrow(deadline_);
    Transaction transaction(*c, "BEGIN IMMEDIATE");
    std::vector<Added> added;
    const std::string received = NowUtc();
    for (const ScoreRecord& r : scores) {
      c->StepRow(c->Bind(kAddScore, {Text(r.gameid), Int(r.score), Text(r.wire), Text(r.platform), Text(r.builddate),
                                     Text(r.userid), TextOrNull(r.entryid), Text(received)}));
      added.push_back(c->Changes() == 1 ? Added::Stored : Added::Duplicate);
    }
    for (const EventRecord& e : events)
      c->StepRow(c->Bind(kAddEvent, {Text(e.gameid), Text(e.appevent), Text(e.platform), Text(e.builddate),
                                     Text(e.userid), Text(received)}));
    transaction.Commit();
    return added;
  }

  TopScoreTables TopScores(const std::vector<std::string>& gameids, int perGame) override {
    auto c = pool_.Borrow(deadline_);
    Transaction snapshot(*c, "BEGIN");
    TopScoreTables tables;
    for (const std::string& gameid : gameids) {
      auto s = c->Bind(kTopOfGame, {Text(gameid), Int(perGame)});
      for (int place = 1; c->StepRow(s); ++place)
        tables.rows.push_back({gameid, place, sqlite3_column_int(s, 0), Column(s, 1), Column(s, 2), Column(s, 3)});
    }
    tables.newestId = NewestId(*c);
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
    for (const auto& [sql, before] : {std::pair{kForgetScores, scoresBefore}, std::pair{kForgetEvents, eventsBefore}}) {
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

 private:
  static long long NewestId(Connection& c) {
    auto s = c.Bind(kNewestId, {});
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
  std::call_once(withoutMemoryStatistics, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  return std::make_unique<SqliteStore>(path, connections, deadline);
}

}  // namespace qb::server
