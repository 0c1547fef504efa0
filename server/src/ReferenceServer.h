// ReferenceServer.h -- quillbox-server: the content files, the global score server and the event logging
// server in one HTTP server on cpp-httplib. main() runs one; the server tests run one in-process.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>

#include "FloodLimit.h"
#include "Store.h"

namespace qb::server {

/*
 * Routes
 *
 *   GET  /motd/NAME, /promos/NAME, /quillbox/NAME   files of those folders of the content folder
 *   POST /logscore   form: gameid, appevent (a score's wire representation), platform, builddate, userid,
 *                    entryid (optional; a score whose userid and entry id are already stored is not stored again)
 *   GET  /getbestx?gameid=ID   the best score of that game as a wire representation; "" when it has none
 *   GET  /getallum   every game's best kTopPerGame scores as an HTML page
 *   POST /logevent   form: gameid, appevent (any event text), platform, builddate, userid
 *
 * What a client sends is checked before anything is stored: a body over kMaxBody bytes is refused (413); a
 * post without its required fields, with a field twice, over its size, with control characters or bytes
 * that are not UTF-8, or a score that does not read as a positive score is answered 400 and stored nowhere.
 * The four routes above that reach the store are flood-limited per address (429). A store that fails
 * answers 503, so a client keeps its post for later. The server keeps no state of its own beyond the flood
 * counters, so several can share one PostgreSQL store behind a load balancer.
 */
class ReferenceServer {
 public:
  static constexpr size_t kMaxBody = 16 * 1024;
  static constexpr int kTopPerGame = 50;

  struct Options {
    std::string store = "quillbox-server.sqlite3";  // a file path, or a postgresql:// address
    std::string contentDir;                          // "" serves no files
    double floodRate = 20;                           // requests per second per address; 0 turns it off
    double floodBurst = 40;
    int threads = 64;      // connections served at once (keep-alive connections hold one each)
    int connections = 8;   // database connections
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

 private:
  void InstallRoutes();
  void WidenListenBacklog();
  void LogScore(const httplib::Request& req, httplib::Response& res);
  void GetBest(const httplib::Request& req, httplib::Response& res);
  void GetAll(const httplib::Request& req, httplib::Response& res);
  void LogEvent(const httplib::Request& req, httplib::Response& res);

  Options options_;
  std::unique_ptr<Store> store_;
  FloodLimit flood_;
  httplib::Server http_;
  int listeningSocket_ = -1;  // the last socket the library set up: the listening one, once bound
};

// The store's text for logs: a password in a postgresql:// address is shown as "***".
std::string RedactedStore(const std::string& location);

}  // namespace qb::server
