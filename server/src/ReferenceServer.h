// ReferenceServer.h -- quillbox-server: the content files, the global score server and the event logging
// server in one HTTP server on cpp-httplib. main() runs one; the server tests run one in-process.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoundedServer.h"
#include "ContentFiles.h"
#include "FloodLimit.h"
#include "GroupCommit.h"
#include "ScoreBoard.h"
#include "Store.h"
#include "wire/RunJournalFormat.h"

namespace qb::server {

/*
 * Routes
 *
 *   GET  /motd/NAME, /promos/NAME, /quillbox/NAME   files of those folders of the content folder
 *   GET  /play/NAME  files of the browser build's folder (Options::playDir); /play/ is its index.html. Names
 *                    NAME.HASH.EXT are kept by browsers for good, others revalidated (ETag); .wasm and .data go
 *                    as NAME.gz to a client taking gzip
 *   POST /logscore   form: gameid, appevent (a score's wire representation), platform, builddate, userid,
 *                    entryid (optional; a score whose userid and entry id are already stored is not stored again)
 *   GET  /getbestx?gameid=ID   the best score of that game as a wire representation; "" when it has none
 *   GET  /getallum   every known game's best kTopPerGame scores as an HTML page
 *   POST /logevent   form: gameid, appevent (any event text, lines and tabs included), platform, builddate, userid
 *   POST /logrun     form: userid, entryid (a stored score's), gameover (the game-over line the app saw), journal
 *                    (the run journal, base64url, at most journal::kMaxBytes before encoding); kept once per score
 *                    as a job for the verification workers (quillbox-verify). An addition of ours: a peer that
 *                    posts only logscore loses nothing, and getbestx and getallum mark what the workers found
 *                    in ways the score format's readers skip.
 *
 * What a client sends is checked before anything is stored: a body over kMaxBody bytes is refused (413); a
 * post without its required fields, with a field twice, over its size, with control characters or bytes
 * that are not UTF-8, a score that does not read as a positive score with a finite time, or a score of a game
 * the server does not know is answered 400 and stored nowhere. The four routes that reach the store are
 * flood-limited per address (429, sent once the body is read, so the connection stays in step). Scores are
 * kept only for the known games (Options::games, else the lines of the content folder's "games.txt"), so the
 * page and the board in memory stay the size of the catalogue.
 *
 * The store cannot hold the server up: store routes may take storeThreads of the threads at most (further ones
 * are answered 503 at once, so content is served while a store is stalled), every store call keeps to
 * storeDeadline and answers 503 past it, and a client keeps a refused post for later. The server keeps no
 * state of its own beyond the flood counters and the board, so several can share one PostgreSQL store behind
 * a front.
 */
class ReferenceServer {
 public:
  static constexpr size_t kMaxBody = 16 * 1024;
  static constexpr size_t kMaxJournalText =  // base64url of the largest journal
      journal::kMaxBytes / 3 * 4 + (journal::kMaxBytes % 3 == 0 ? 0 : journal::kMaxBytes % 3 + 1);
  static constexpr size_t kMaxRunBody = kMaxJournalText + 2048;              // with the other logrun fields
  static constexpr int kMaxRunUploads = 4;                                    // logrun bodies read at once
  static constexpr int kTopPerGame = 50;

  struct Options {
    std::string store = "quillbox-server.sqlite3";  // a file path, or a postgresql:// address
    std::string contentDir;                          // "" serves no files
    std::string playDir;                             // the browser build (scripts/build-web); "" serves none
    std::vector<std::string> playConnect;            // other origins its page may talk to (its ?server=)
    std::vector<std::string> games;                  // the known game ids; empty: the content's "games.txt"
    double floodRate = 20;                           // requests per second per address; 0 turns it off
    double floodBurst = 40;
    int threads = 96;      // connections served at once (keep-alive connections hold one each)
    int storeThreads = 0;  // of those, how many the store routes may hold at once; 0: two thirds
    int connections = 8;   // database connections
    std::chrono::milliseconds storeDeadline{2000};
    bool rankVerifiedOnly = false;  // getbestx and getallum rank only the scores whose run was verified
    BoundedServer::Limits limits;
    GroupCommit::Retention retention;
    std::function<void(const std::string& line)> log = LogToStderr;  // refusals and store failures
  };
  static void LogToStderr(const std::string& line);

  explicit ReferenceServer(const Options& options);  // opens the store: throws StoreError

  bool Bind(const std::string& host, int port);
  int BindToAnyPort(const std::string& host);  // the port, or -1
  bool Listen();  // serves until Stop; false when it could not listen
  void Stop();
  bool running() const { return http_.is_running(); }

  Store& store() { return *store_; }
  const std::vector<std::string>& games() const { return board_.games(); }

 private:
  void InstallRoutes();
  void WidenListenBacklog();
  void Log(const std::string& address, const std::string& line);
  void WithStore(httplib::Response& res, const std::function<void()>& call);
  void ServeContent(const httplib::Request& req, httplib::Response& res);
  void ServePlay(const httplib::Request& req, httplib::Response& res);
  void LogScore(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& body);
  void GetBest(const httplib::Request& req, httplib::Response& res);
  void GetAll(const httplib::Request& req, httplib::Response& res);
  void LogEvent(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& body);
  void LogRun(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& body);

  Options options_;
  std::unique_ptr<Store> store_;
  ScoreBoard board_;
  GroupCommit writer_;
  ContentFiles content_;
  ContentFiles play_;
  std::string playPolicy_;  // the Content-Security-Policy of /play/
  FloodLimit flood_;
  FloodLimit logLimit_;  // log lines per address (and for the store), so a flood cannot fill the log
  std::atomic<int> storeCalls_{0};
  std::atomic<int> runUploads_{0};
  BoundedServer http_;
  int listeningSocket_ = -1;  // the last socket the library set up: the listening one, once bound
};

// The store's text for logs: a password in a postgresql:// address is shown as "***".
std::string RedactedStore(const std::string& location);

// The game ids of a list file: one a line, blank lines and lines starting with '#' skipped.
std::vector<std::string> ReadGameList(const std::string& path);

}  // namespace qb::server
