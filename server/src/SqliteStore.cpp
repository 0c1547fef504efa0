// SqliteStore.cpp -- the store in one SQLite file (WAL, so readers never wait for the one writer).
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
constexpr const char* kBest = "SELECT wire FROM scores WHERE gameid = ? ORDER BY score DESC, id LIMIT 1";
constexpr const char* kTop =
    "SELECT gameid, place, score, wire, platform, received FROM ("
    " SELECT gameid, score, wire, platform, received,"
    " ROW_NUMBER() OVER (PARTITION BY gameid ORDER BY score DESC, id) AS place FROM scores)"
    " WHERE place <= ? ORDER BY gameid, place";
constexpr const char* kAddEvent =
    "INSERT INTO events (gameid, appevent, platform, builddate, userid, received) VALUES (?, ?, ?, ?, ?, ?)";
constexpr const char* kEvents =
    "SELECT gameid, appevent, platform, builddate, userid FROM events ORDER BY id DESC LIMIT ?";

// One connection and its prepared statements, made on first use and kept.
class Connection {
 public:
  // A constructor that throws runs no destructor, so a failed start closes the handle itself (SQLite hands one
  // back even when the open fails).
  explicit Connection(const std::string& path) {
    try {
      if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                          nullptr) != SQLITE_OK)
        Fail("cannot open " + path);
      sqlite3_busy_timeout(db_, 5000);
      Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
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

  [[noreturn]] void Fail(const std::string& what) { throw StoreError("sqlite: " + what + ": " + sqlite3_errmsg(db_)); }

 private:
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

using Param = Connection::Param;

Param Text(const std::string& text) { return {text}; }
Param Int(sqlite3_int64 n) { return {{}, true, n}; }
Param TextOrNull(const std::string& text) { return text.empty() ? Param{{}, false, 0, true} : Text(text); }

std::string Column(sqlite3_stmt* s, int i) {
  const auto* text = sqlite3_column_text(s, i);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, i))) : "";
}

class SqliteStore : public Store {
 public:
  SqliteStore(const std::string& path, int connections) {
    auto first = std::make_unique<Connection>(path);
    first->Exec(kSchema);
    pool_.Add(std::move(first));
    for (int i = 1; i < connections; ++i) pool_.Add(std::make_unique<Connection>(path));
  }

  Added AddScore(const ScoreRecord& r) override {
    std::lock_guard write(writeMutex_);
    auto c = pool_.Borrow();
    auto s = c->Bind(kAddScore, {Text(r.gameid), Int(r.score), Text(r.wire), Text(r.platform), Text(r.builddate),
                                         Text(r.userid), TextOrNull(r.entryid), Text(NowUtc())});
    c->StepRow(s);
    return c->Changes() == 1 ? Added::Stored : Added::Duplicate;
  }

  std::optional<std::string> BestWire(const std::string& gameid) override {
    auto c = pool_.Borrow();
    auto s = c->Bind(kBest, {Text(gameid)});
    if (!c->StepRow(s)) return std::nullopt;
    return Column(s, 0);
  }

  std::vector<ScoreRow> TopScores(int perGame) override {
    auto c = pool_.Borrow();
    auto s = c->Bind(kTop, {Int(perGame)});
    std::vector<ScoreRow> rows;
    while (c->StepRow(s))
      rows.push_back({Column(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2), Column(s, 3), Column(s, 4),
                      Column(s, 5)});
    return rows;
  }

  void AddEvent(const EventRecord& e) override {
    std::lock_guard write(writeMutex_);
    auto c = pool_.Borrow();
    c->StepRow(c->Bind(kAddEvent, {Text(e.gameid), Text(e.appevent), Text(e.platform), Text(e.builddate),
                                   Text(e.userid), Text(NowUtc())}));
  }

  std::vector<EventRecord> Events(int newestCount) override {
    auto c = pool_.Borrow();
    auto s = c->Bind(kEvents, {Int(newestCount)});
    std::vector<EventRecord> events;
    while (c->StepRow(s)) events.push_back({Column(s, 0), Column(s, 1), Column(s, 2), Column(s, 3), Column(s, 4)});
    return events;
  }

 private:
  ConnectionPool<Connection> pool_;
  std::mutex writeMutex_;  // SQLite has one writer at a time anyway; waiting here beats its busy retries
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, int connections) {
  return std::make_unique<SqliteStore>(path, connections);
}

}  // namespace qb::server
