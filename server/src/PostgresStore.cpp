// PostgresStore.cpp -- the store in PostgreSQL through libpq, for servers on several machines sharing one
// database (the server itself keeps nothing, so any number can run behind one load balancer).
#include <libpq-fe.h>
#include <poll.h>

#include <cerrno>

#include <optional>
#include <set>
#include <utility>

#include "ConnectionPool.h"
#include "Store.h"
#include "wire/Text.h"

namespace qb::server {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS scores (
  id BIGSERIAL PRIMARY KEY,
  gameid TEXT NOT NULL, score INTEGER NOT NULL, wire TEXT NOT NULL,
  platform TEXT NOT NULL, builddate TEXT NOT NULL, userid TEXT NOT NULL,
  entryid TEXT, received TEXT NOT NULL, UNIQUE (userid, entryid));
CREATE INDEX IF NOT EXISTS scores_best ON scores (gameid, score DESC, id);
CREATE TABLE IF NOT EXISTS events (
  id BIGSERIAL PRIMARY KEY,
  gameid TEXT NOT NULL, appevent TEXT NOT NULL,
  platform TEXT NOT NULL, builddate TEXT NOT NULL, userid TEXT NOT NULL, received TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS runs (
  id BIGSERIAL PRIMARY KEY,
  score_id BIGINT NOT NULL UNIQUE, gameid TEXT NOT NULL, score INTEGER NOT NULL,
  gameover TEXT NOT NULL, journal TEXT NOT NULL,
  state TEXT NOT NULL DEFAULT 'waiting', detail TEXT NOT NULL DEFAULT '',
  lease_owner TEXT, lease_until BIGINT NOT NULL DEFAULT 0, attempts INTEGER NOT NULL DEFAULT 0,
  checked BIGINT, received TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS runs_waiting ON runs (id) WHERE state = 'waiting';
CREATE INDEX IF NOT EXISTS runs_verified ON runs (gameid, score DESC, score_id) WHERE state = 'verified';
CREATE INDEX IF NOT EXISTS runs_checked ON runs (checked);
CREATE SEQUENCE IF NOT EXISTS runs_checks;
)sql";
// Servers starting together would race to make the tables; a session lock lets one go first.
constexpr const char* kSchemaLock = "SELECT pg_advisory_lock(8470)";
constexpr const char* kSchemaUnlock = "SELECT pg_advisory_unlock(8470)";

// A batch of scores and events in one statement, so a batch costs the writer one round trip to the database
// instead of one a row: each column is an array, in the order of the posts (an entry id "" stores NULL), and the
// answer holds the userid and entry id of every score stored with one. Of two posts with the same pair in one
// batch the first is stored.
constexpr const char* kAddBatch =
    "WITH stored AS ("
    " INSERT INTO scores (gameid, score, wire, platform, builddate, userid, entryid, received)"
    " SELECT gameid, score::integer, wire, platform, builddate, userid, NULLIF(entryid, ''), $1"
    " FROM unnest($2::text[], $3::text[], $4::text[], $5::text[], $6::text[], $7::text[], $8::text[])"
    "  WITH ORDINALITY AS r(gameid, score, wire, platform, builddate, userid, entryid, n) ORDER BY n"
    " ON CONFLICT (userid, entryid) DO NOTHING RETURNING userid, entryid),"
    " logged AS ("
    " INSERT INTO events (gameid, appevent, platform, builddate, userid, received)"
    " SELECT gameid, appevent, platform, builddate, userid, $1"
    " FROM unnest($9::text[], $10::text[], $11::text[], $12::text[], $13::text[])"
    "  WITH ORDINALITY AS e(gameid, appevent, platform, builddate, userid, n) ORDER BY n)"
    " SELECT userid, entryid FROM stored WHERE entryid IS NOT NULL";
// Each game's table walks the scores_best index and stops after perGame rows, whatever the table holds.
constexpr const char* kTop =
    "SELECT g.gameid, s.score, s.wire, s.platform, s.received, COALESCE(r.state, '')"
    " FROM unnest($1::text[]) WITH ORDINALITY AS g(gameid, n) CROSS JOIN LATERAL"
    " (SELECT score, wire, platform, received, id FROM scores WHERE scores.gameid = g.gameid"
    "  ORDER BY score DESC, id LIMIT $2::integer) AS s"
    " LEFT JOIN runs r ON r.score_id = s.id"
    " ORDER BY g.n, s.score DESC, s.id";
// Only verified scores: each game's walk of the verified runs' index.
constexpr const char* kVerifiedTop =
    "SELECT g.gameid, s.score, s.wire, s.platform, s.received, v.state"
    " FROM unnest($1::text[]) WITH ORDINALITY AS g(gameid, n) CROSS JOIN LATERAL"
    " (SELECT score_id, state FROM runs WHERE runs.gameid = g.gameid AND runs.state = 'verified'"
    "  ORDER BY score DESC, score_id LIMIT $2::integer) AS v"
    " JOIN scores s ON s.id = v.score_id"
    " ORDER BY g.n, s.score DESC, s.id";
constexpr const char* kNewestId = "SELECT COALESCE(MAX(id), 0) FROM scores";
// Old rows have the lowest ids, so the oldest first is a walk of the primary key that stops at the limit.
constexpr const char* kForgetScores =
    "DELETE FROM scores WHERE id IN (SELECT id FROM scores WHERE received < $1 ORDER BY id LIMIT $2::integer)";
constexpr const char* kForgetEvents =
    "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE received < $1 ORDER BY id LIMIT $2::integer)";
constexpr const char* kAddRun =
    "INSERT INTO runs (score_id, gameid, score, gameover, journal, received)"
    " SELECT id, gameid, score, $1, $2, $3 FROM scores WHERE userid = $4 AND entryid = $5"
    " ON CONFLICT (score_id) DO NOTHING";
constexpr const char* kScoreOfEntry = "SELECT COUNT(*) FROM scores WHERE userid = $1 AND entryid = $2";
// The oldest free job, skipping those another worker is leasing at this moment, leased in the same statement.
constexpr const char* kLease =
    "WITH leased AS (UPDATE runs SET lease_owner = $1, lease_until = extract(epoch FROM now())::bigint + $2::integer,"
    "  attempts = attempts + 1"
    "  WHERE id = (SELECT id FROM runs WHERE state = 'waiting' AND lease_until < extract(epoch FROM now())::bigint"
    "   ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED)"
    "  RETURNING id, gameid, score, gameover, journal, attempts, score_id)"
    " SELECT l.id, l.gameid, l.score, s.wire, l.gameover, l.journal, l.attempts FROM leased l"
    " JOIN scores s ON s.id = l.score_id";
constexpr const char* kFinishRun =
    "UPDATE runs SET state = $1, detail = $2, lease_owner = NULL, checked = nextval('runs_checks')"
    " WHERE id = $3::bigint AND lease_owner = $4 AND state = 'waiting'";
constexpr const char* kNewestCheck = "SELECT COALESCE(MAX(checked), 0) FROM runs";
constexpr const char* kWaitingRuns = "SELECT COUNT(*) FROM runs WHERE state = 'waiting'";
constexpr const char* kRunCheck =
    "SELECT r.state, r.detail FROM runs r JOIN scores s ON s.id = r.score_id WHERE s.userid = $1 AND s.entryid = $2";
constexpr const char* kForgetRuns =
    "DELETE FROM runs WHERE id IN (SELECT id FROM runs WHERE received < $1 ORDER BY id LIMIT $2::integer)";
constexpr const char* kEvents =
    "SELECT gameid, appevent, platform, builddate, userid FROM events ORDER BY id DESC LIMIT $1::integer";

// A parameter: text, or SQL NULL.
struct Param {
  std::string text;
  bool isNull = false;
};

// One result, cleared when it goes.
class Result {
 public:
  explicit Result(PGresult* r) : r_(r) {}
  ~Result() { PQclear(r_); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  int rows() const { return PQntuples(r_); }
  std::string at(int row, int column) const { return PQgetvalue(r_, row, column); }
  int number(int row, int column) const {  // an integer column's value, which holds nothing else
    const std::optional<int> value = wire::ReadInteger<int>(at(row, column));
    if (!value) throw StoreError("postgresql: not an integer: '" + wire::Printable(at(row, column)) + "'");
    return *value;
  }
  std::string affected() const { return PQcmdTuples(r_); }
  PGresult* raw() const { return r_; }

 private:
  PGresult* r_;
};

using Clock = std::chrono::steady_clock;

// libpq's message without the line feed it ends with, which left a blank line in the log.
std::string MessageOf(const char* text) {
  std::string message = text;
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return "postgresql: " + message;
}

/*
 * One connection whose every statement keeps to the deadline. libpq waits for an answer without end, and a
 * database that is stopped never answers (nor does it see its own statement_timeout), so statements are sent
 * without blocking and their answer waited for here: when the deadline passes the connection is dropped, and the
 * next statement makes a new one. A connection is made with connect_timeout and keepalives, and asks the
 * database to end a statement that runs past the deadline; settings in the store's address take precedence.
 */
class Connection {
 public:
  Connection(const std::string& url, std::chrono::milliseconds deadline) : url_(url), deadline_(deadline) { Connect(); }
  ~Connection() { Drop(); }

  // Runs sql with params bound. A dropped connection is made again and a statement outside a transaction tried
  // once more on it; inside one (begin), a failure drops the connection, which ends the transaction.
  std::unique_ptr<Result> Run(const char* sql, const std::vector<Param>& params) {
    for (int attempt = 0;; ++attempt) {
      if (!conn_) Connect();
      std::vector<const char*> values;
      for (const Param& p : params) values.push_back(p.isNull ? nullptr : p.text.c_str());
      std::unique_ptr<Result> result;
      if (PQsendQueryParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0))
        result = Answer();
      const ExecStatusType status = result ? PQresultStatus(result->raw()) : PGRES_FATAL_ERROR;
      if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
      const std::string error = MessageOf(result ? PQresultErrorMessage(result->raw()) : PQerrorMessage(conn_));
      if (attempt == 0 && !inTransaction_ && PQstatus(conn_) == CONNECTION_BAD) {
        Drop();
        continue;
      }
      if (inTransaction_) Drop();
      throw StoreError(error);
    }
  }

  // Several statements at once (the schema), so without parameters.
  void Exec(const char* sql) {
    Result result(PQexec(conn_, sql));
    const ExecStatusType status = PQresultStatus(result.raw());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw StoreError(MessageOf(PQerrorMessage(conn_)));
  }

  // Statements between Begin and Commit form one transaction; one that fails drops the connection with it.
  void Begin() {
    Run("BEGIN", {});
    inTransaction_ = true;
  }
  void Commit() {
    Run("COMMIT", {});
    inTransaction_ = false;
  }
  void Abandon() {
    if (inTransaction_) Drop();
  }

 private:
  void Connect() {
    const std::string timeout = std::to_string(std::max<long long>(2, (deadline_.count() + 999) / 1000));
    const std::string options = "-c statement_timeout=" + std::to_string(deadline_.count());
    const char* keys[] = {"connect_timeout", "keepalives", "keepalives_idle", "keepalives_interval", "keepalives_count",
                          "options", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), "1", "30", "10", "3", options.c_str(), url_.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string error = MessageOf(PQerrorMessage(conn_));
      Drop();
      throw StoreError(error);
    }
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);  // "already exists, skipping" and the like
  }

  void Drop() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    inTransaction_ = false;
  }

  // The statement's result (the first error, else the last result), once the whole answer is in.
  std::unique_ptr<Result> Answer() {
    const Clock::time_point end = Clock::now() + deadline_;
    std::unique_ptr<Result> kept;
    for (;;) {
      while (PQisBusy(conn_)) {
        if (!Readable(end)) {
          Drop();
          throw StoreError("postgresql: no answer within " + std::to_string(deadline_.count()) + " ms");
        }
        if (!PQconsumeInput(conn_)) return kept;
      }
      PGresult* r = PQgetResult(conn_);
      if (!r) return kept;
      const ExecStatusType status = PQresultStatus(r);
      if (!kept || status == PGRES_FATAL_ERROR || PQresultStatus(kept->raw()) != PGRES_FATAL_ERROR)
        kept = std::make_unique<Result>(r);
      else
        PQclear(r);
    }
  }

  bool Readable(Clock::time_point end) const {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{PQsocket(conn_), POLLIN, 0};
      const int n = poll(&p, 1, static_cast<int>(left));
      if (n < 0 && errno == EINTR) continue;
      return n > 0;
    }
  }

  const std::string url_;
  const std::chrono::milliseconds deadline_;
  PGconn* conn_ = nullptr;
  bool inTransaction_ = false;
};

Param Text(const std::string& text) { return {text}; }

// A text[] literal of the given texts, each quoted, so no text can end the array or an element early.
std::string TextArray(const std::vector<std::string>& texts) {
  std::string array = "{";
  for (const std::string& text : texts) {
    if (array.size() > 1) array += ',';
    array += '"';
    for (char c : text) {
      if (c == '"' || c == '\\') array += '\\';
      array += c;
    }
    array += '"';
  }
  return array + "}";
}

// kAddBatch's parameters: the received time, then the scores' columns and the events' columns as text[].
std::vector<Param> BatchParams(const std::vector<ScoreRecord>& scores, const std::vector<EventRecord>& events) {
  std::vector<std::vector<std::string>> columns(12);
  for (const ScoreRecord& r : scores) {
    const std::string values[] = {r.gameid, std::to_string(r.score), r.wire, r.platform, r.builddate, r.userid, r.entryid};
    for (size_t i = 0; i < 7; ++i) columns[i].push_back(values[i]);
  }
  for (const EventRecord& e : events) {
    const std::string values[] = {e.gameid, e.appevent, e.platform, e.builddate, e.userid};
    for (size_t i = 0; i < 5; ++i) columns[7 + i].push_back(values[i]);
  }
  std::vector<Param> params = {Text(NowUtc())};
  for (const auto& column : columns) params.push_back(Text(TextArray(column)));
  return params;
}

class PostgresStore : public Store {
 public:
  PostgresStore(const std::string& url, int connections, std::chrono::milliseconds deadline) : deadline_(deadline) {
    auto first = std::make_unique<Connection>(url, deadline);
    first->Exec(kSchemaLock);
    first->Exec(kSchema);
    first->Exec(kSchemaUnlock);
    pool_.Add(std::move(first));
    for (int i = 1; i < connections; ++i) pool_.Add(std::make_unique<Connection>(url, deadline));
  }

  std::vector<Added> Commit(const std::vector<ScoreRecord>& scores, const std::vector<EventRecord>& events) override {
    auto c = pool_.Borrow(deadline_);
    try {
      c->Begin();
      const auto result = c->Run(kAddBatch, BatchParams(scores, events));
      std::multiset<std::pair<std::string, std::string>> stored;
      for (int i = 0; i < result->rows(); ++i) stored.emplace(result->at(i, 0), result->at(i, 1));
      c->Commit();
      std::vector<Added> added;
      for (const ScoreRecord& r : scores) {
        const auto it = r.entryid.empty() ? stored.end() : stored.find({r.userid, r.entryid});
        added.push_back(r.entryid.empty() || it != stored.end() ? Added::Stored : Added::Duplicate);
        if (it != stored.end()) stored.erase(it);
      }
      return added;
    } catch (const StoreError&) {
      c->Abandon();
      throw;
    }
  }

  TopScoreTables TopScores(const std::vector<std::string>& gameids, int perGame, bool verifiedOnly) override {
    auto c = pool_.Borrow(deadline_);
    TopScoreTables tables;
    // First: a score stored or a run checked meanwhile reads as news.
    tables.newestId = std::stoll(c->Run(kNewestId, {})->at(0, 0));
    tables.newestCheck = std::stoll(c->Run(kNewestCheck, {})->at(0, 0));
    auto result = c->Run(verifiedOnly ? kVerifiedTop : kTop, {Text(TextArray(gameids)), Text(std::to_string(perGame))});
    for (int i = 0; i < result->rows(); ++i) {
      const int place = i > 0 && tables.rows.back().gameid == result->at(i, 0) ? tables.rows.back().place + 1 : 1;
      tables.rows.push_back({result->at(i, 0), place, result->number(i, 1), result->at(i, 2), result->at(i, 3),
                             result->at(i, 4), result->at(i, 5)});
    }
    return tables;
  }

  long long NewestScoreId() override {
    auto c = pool_.Borrow(deadline_);
    return std::stoll(c->Run(kNewestId, {})->at(0, 0));
  }

  int Forget(const std::string& scoresBefore, const std::string& eventsBefore, int limit) override {
    auto c = pool_.Borrow(deadline_);
    int deleted = 0;
    for (const auto& [sql, before] : {std::pair{kForgetScores, scoresBefore}, std::pair{kForgetRuns, scoresBefore},
                                      std::pair{kForgetEvents, eventsBefore}})
      if (!before.empty()) deleted += std::stoi(c->Run(sql, {Text(before), Text(std::to_string(limit))})->affected());
    return deleted;
  }

  std::vector<EventRecord> Events(int newestCount) override {
    auto c = pool_.Borrow(deadline_);
    auto result = c->Run(kEvents, {Text(std::to_string(newestCount))});
    std::vector<EventRecord> events;
    for (int i = 0; i < result->rows(); ++i)
      events.push_back({result->at(i, 0), result->at(i, 1), result->at(i, 2), result->at(i, 3), result->at(i, 4)});
    return events;
  }

  RunAdded AddRun(const RunRecord& run) override {
    auto c = pool_.Borrow(deadline_);
    const auto added =
        c->Run(kAddRun, {Text(run.gameover), Text(run.journal), Text(NowUtc()), Text(run.userid), Text(run.entryid)});
    if (added->affected() == "1") return RunAdded::Stored;
    return c->Run(kScoreOfEntry, {Text(run.userid), Text(run.entryid)})->at(0, 0) == "0" ? RunAdded::NoScore
                                                                                         : RunAdded::Duplicate;
  }

  std::optional<RunJob> LeaseRun(const std::string& worker, int leaseSeconds) override {
    auto c = pool_.Borrow(deadline_);
    const auto r = c->Run(kLease, {Text(worker), Text(std::to_string(leaseSeconds))});
    if (r->rows() == 0) return std::nullopt;
    return RunJob{std::stoll(r->at(0, 0)), r->at(0, 1), r->number(0, 2), r->at(0, 3), r->at(0, 4), r->at(0, 5),
                  r->number(0, 6)};
  }

  bool FinishRun(long long id, const std::string& worker, const std::string& verdict,
                 const std::string& detail) override {
    auto c = pool_.Borrow(deadline_);
    return c->Run(kFinishRun, {Text(verdict), Text(detail), Text(std::to_string(id)), Text(worker)})->affected() == "1";
  }

  long long NewestCheck() override {
    auto c = pool_.Borrow(deadline_);
    return std::stoll(c->Run(kNewestCheck, {})->at(0, 0));
  }

  long long WaitingRuns() override {
    auto c = pool_.Borrow(deadline_);
    return std::stoll(c->Run(kWaitingRuns, {})->at(0, 0));
  }

  std::optional<std::pair<std::string, std::string>> RunCheck(const std::string& userid,
                                                              const std::string& entryid) override {
    auto c = pool_.Borrow(deadline_);
    const auto r = c->Run(kRunCheck, {Text(userid), Text(entryid)});
    if (r->rows() == 0) return std::nullopt;
    return std::pair{r->at(0, 0), r->at(0, 1)};
  }

 private:
  const std::chrono::milliseconds deadline_;
  ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections, std::chrono::milliseconds deadline) {
  return std::make_unique<PostgresStore>(url, connections, deadline);
}

}  // namespace qb::server
