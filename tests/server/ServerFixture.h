// ServerFixture.h -- the reference server running in-process on 127.0.0.1 (an ephemeral port) for a test, on
// the store QB_TEST_STORE names (a postgresql:// address from tests/server/with_postgresql.sh), else on a
// fresh SQLite file; and a client to talk to it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ReferenceServer.h"
#include "support/ServerThread.h"

namespace qb::server::testing {

// The games the tests post scores of.
inline const std::vector<std::string> kTestGames = {"com.vexo.vexo1-glim", "com.vexo.vexo1-brov", "com.vexo.vexo1-<b>",
                                                    "g", "game0", "game1", "game2", "x'); DROP TABLE scores; --"};

// An empty store for every test: a new SQLite file, or the PostgreSQL tables emptied.
inline std::string FreshStore(const std::string& folder) {
  const char* url = std::getenv("QB_TEST_STORE");
  if (!url || !*url) return folder + "/scores.sqlite3";
  OpenStore(url, 1, std::chrono::seconds(2));  // makes the tables when they are missing
  PGconn* conn = PQconnectdb(url);
  PQclear(PQexec(conn, "TRUNCATE scores, events, runs"));
  PQfinish(conn);
  return url;
}

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override { Start({}); }
  void TearDown() override {
    StopServer();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A server with these options (the test games known unless they name others) on an empty store, or on the
  // store as the last server left it.
  void Start(ReferenceServer::Options options, bool keepStore = false) {
    StopServer();
    options.store = keepStore ? store_ : FreshStore(folder_);
    store_ = options.store;
    if (options.games.empty()) options.games = kTestGames;
    options.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex_);
      serverLog_.push_back(line);
    };
    if (options.contentDir.empty()) options.contentDir = folder_ + "/content";
    server_ = std::make_unique<ReferenceServer>(options);
    port_ = server_->BindToAnyPort("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_.Start([this] { server_->Listen(); }, [this] { return server_->running(); }, [this] { server_->Stop(); });
  }

  void StopServer() {
    thread_.Stop();
    server_.reset();
  }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    return client;
  }

  // A post of a URL-encoded body, the way the app sends its forms.
  httplib::Result Post(const std::string& path, const std::string& body) {
    return Client().Post(path, body, "application/x-www-form-urlencoded");
  }
  httplib::Result Get(const std::string& path) { return Client().Get(path); }

  Store& store() { return server_->store(); }
  // Runs sql on the store directly (tests that need rows the server would not write).
  void Execute(const std::string& sql) {
    if (store_.starts_with("postgres")) {
      PGconn* conn = PQconnectdb(store_.c_str());
      PGresult* result = PQexec(conn, sql.c_str());
      EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(conn);
      PQclear(result);
      PQfinish(conn);
      return;
    }
    sqlite3* db = nullptr;
    sqlite3_open(store_.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  size_t StoredScores() { return store().TopScores(server_->games(), 1000).rows.size(); }

  int LoggedLines(const std::string& start) {
    std::lock_guard lock(logMutex_);
    int n = 0;
    for (const std::string& line : serverLog_) n += line.starts_with(start);
    return n;
  }

  std::string folder_ = MakeFolder();
  std::string store_;
  std::unique_ptr<ReferenceServer> server_;
  qb::testing::ServerThread thread_;
  int port_ = 0;

 private:
  std::mutex logMutex_;
  std::vector<std::string> serverLog_;  // guarded by logMutex_

  static std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qb-server-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    std::filesystem::create_directories(pattern + "/content");
    return pattern;
  }
};

}  // namespace qb::server::testing
