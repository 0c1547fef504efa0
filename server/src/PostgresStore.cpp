// PostgresStore.cpp -- the store in PostgreSQL through libpq, for servers on several machines sharing one
// database (the server itself keeps nothing, so any number can run behind one load balancer).
#include <libpq-fe.h>

#include "ConnectionPool.h"
#include "Store.h"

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
)sql";
// Servers starting together would race to make the tables; a session lock lets one go first.
constexpr const char* kSchemaLock = "SELECT pg_advisory_lock(8470)";
constexpr const char* kSchemaUnlock = "SELECT pg_advisory_unlock(8470)";

constexpr const char* kAddScore =
    "INSERT INTO scores (gameid, score, wire, platform, builddate, userid, entryid, received) "
    "VALUES ($1, $2::integer, $3, $4, $5, $6, $7, $8) ON CONFLICT (userid, entryid) DO NOTHING";
constexpr const char* kBest = "SELECT wire FROM scores WHERE gameid = $1 ORDER BY score DESC, id LIMIT 1";
constexpr const char* kTop =
    "SELECT gameid, place, score, wire, platform, received FROM ("
    " SELECT gameid, score, wire, platform, received,"
    " ROW_NUMBER() OVER (PARTITION BY gameid ORDER BY score DESC, id) AS place FROM scores) AS ranked"
    " WHERE place <= $1::integer ORDER BY gameid, place";
constexpr const char* kAddEvent =
    "INSERT INTO events (gameid, appevent, platform, builddate, userid, received) VALUES ($1, $2, $3, $4, $5, $6)";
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
  int number(int row, int column) const { return std::stoi(at(row, column)); }
  std::string affected() const { return PQcmdTuples(r_); }
  PGresult* raw() const { return r_; }

 private:
  PGresult* r_;
};

class Connection {
 public:
  explicit Connection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      const std::string error = PQerrorMessage(conn_);
      PQfinish(conn_);
      throw StoreError("postgresql: cannot connect: " + error);
    }
    PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);  // "already exists, skipping" and the like
  }
  ~Connection() { PQfinish(conn_); }

  // Runs sql with params bound; a dropped connection is reset and the statement tried once more.
  std::unique_ptr<Result> Run(const char* sql, const std::vector<Param>& params) {
    for (int attempt = 0;; ++attempt) {
      std::vector<const char*> values;
      for (const Param& p : params) values.push_back(p.isNull ? nullptr : p.text.c_str());
      auto result = std::make_unique<Result>(PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr,
                                                          values.data(), nullptr, nullptr, 0));
      const ExecStatusType status = PQresultStatus(result->raw());
      if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
      if (attempt == 0 && PQstatus(conn_) == CONNECTION_BAD) {
        PQreset(conn_);
        continue;
      }
      throw StoreError(std::string("postgresql: ") + PQerrorMessage(conn_));
    }
  }

  // Several statements at once (the schema), so without parameters.
  void Exec(const char* sql) {
    Result result(PQexec(conn_, sql));
    const ExecStatusType status = PQresultStatus(result.raw());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw StoreError(std::string("postgresql: ") + PQerrorMessage(conn_));
  }

 private:
  PGconn* conn_;
};

Param Text(const std::string& text) { return {text}; }
Param TextOrNull(const std::string& text) { return text.empty() ? Param{{}, true} : Text(text); }

class PostgresStore : public Store {
 public:
  PostgresStore(const std::string& url, int connections) {
    auto first = std::make_unique<Connection>(url);
    first->Exec(kSchemaLock);
    first->Exec(kSchema);
    first->Exec(kSchemaUnlock);
    pool_.Add(std::move(first));
    for (int i = 1; i < connections; ++i) pool_.Add(std::make_unique<Connection>(url));
  }

  Added AddScore(const ScoreRecord& r) override {
    auto c = pool_.Borrow();
    auto result = c->Run(kAddScore, {Text(r.gameid), Text(std::to_string(r.score)), Text(r.wire), Text(r.platform),
                                     Text(r.builddate), Text(r.userid), TextOrNull(r.entryid), Text(NowUtc())});
    return result->affected() == "1" ? Added::Stored : Added::Duplicate;
  }

  std::optional<std::string> BestWire(const std::string& gameid) override {
    auto c = pool_.Borrow();
    auto result = c->Run(kBest, {Text(gameid)});
    if (result->rows() == 0) return std::nullopt;
    return result->at(0, 0);
  }

  std::vector<ScoreRow> TopScores(int perGame) override {
    auto c = pool_.Borrow();
    auto result = c->Run(kTop, {Text(std::to_string(perGame))});
    std::vector<ScoreRow> rows;
    for (int i = 0; i < result->rows(); ++i)
      rows.push_back({result->at(i, 0), result->number(i, 1), result->number(i, 2), result->at(i, 3), result->at(i, 4),
                      result->at(i, 5)});
    return rows;
  }

  void AddEvent(const EventRecord& e) override {
    auto c = pool_.Borrow();
    c->Run(kAddEvent, {Text(e.gameid), Text(e.appevent), Text(e.platform), Text(e.builddate), Text(e.userid), Text(NowUtc())});
  }

  std::vector<EventRecord> Events(int newestCount) override {
    auto c = pool_.Borrow();
    auto result = c->Run(kEvents, {Text(std::to_string(newestCount))});
    std::vector<EventRecord> events;
    for (int i = 0; i < result->rows(); ++i)
      events.push_back({result->at(i, 0), result->at(i, 1), result->at(i, 2), result->at(i, 3), result->at(i, 4)});
    return events;
  }

 private:
  ConnectionPool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& url, int connections) {
  return std::make_unique<PostgresStore>(url, connections);
}

}  // namespace qb::server
