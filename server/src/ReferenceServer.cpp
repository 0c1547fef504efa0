// ReferenceServer.cpp -- the routes, the checks on what clients send, and the server's limits.
#include "ReferenceServer.h"

#include <sys/socket.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>

#include "AllScoresPage.h"
#include "wire/Base64.h"
#include "wire/GlobalHighScoreEntry.h"
#include "wire/RunJournalFormat.h"
#include "wire/Text.h"

namespace qb::server {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

// Every answer: nothing in it runs as script or is read as another type than it says (the getallum page keeps
// its own inline style), and a page of another origin may read it (the browser build served elsewhere; nothing
// here depends on cookies or other credentials).
const httplib::Headers kSafetyHeaders = {
    {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; frame-ancestors 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Access-Control-Allow-Origin", "*"}};

// The browser build's page runs its own scripts and WebAssembly and talks to this origin and the listed ones only.
std::string PlayPolicy(const std::vector<std::string>& otherOrigins) {
  std::string connect = "'self'";
  for (const std::string& origin : otherOrigins) connect += " " + origin;
  return "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; connect-src " +
         connect + "; img-src 'self' data: blob:; frame-ancestors 'none'";
}
constexpr const char* kKeptForGood = "public, max-age=31536000, immutable";

// NAME.HASH.EXT, as scripts/web-hash-names names a file of the browser build: under it the content never changes.
bool IsContentNamed(const std::string& name) {
  static const std::regex kNamed(R"([A-Za-z0-9_-]+\.[0-9a-f]{16}\.(js|wasm|data))");
  return std::regex_match(name, kNamed);
}

// What a browser build is made of; nothing else in its folder (CMake's cache, build files, the gzip copies by
// their own names) is served.
bool IsBrowserBuildFile(const std::string& name) {
  for (const char* extension : {".html", ".js", ".wasm", ".data"})
    if (name.ends_with(extension)) return true;
  return false;
}

std::string EntityTag(const std::string& body) {
  char tag[24];
  std::snprintf(tag, sizeof tag, "\"%016llx\"", static_cast<unsigned long long>(journal::Fnv64(body)));
  return tag;
}

// A request field the route reads: its name, the most bytes it may have, whether the request needs it, and
// whether it may hold line feeds, carriage returns and tabs (the app's event texts do).
struct Field {
  const char* name;
  size_t maxBytes;
  bool required;
  bool lines = false;
};

constexpr Field kScoreFields[] = {{"gameid", 128, true},   {"appevent", 512, true}, {"platform", 128, false},
                                  {"builddate", 64, false}, {"userid", 128, false},  {"entryid", 64, false}};
constexpr Field kEventFields[] = {{"gameid", 128, true},   {"appevent", 4096, true, true}, {"platform", 128, false},
                                  {"builddate", 64, false}, {"userid", 128, false}};
constexpr Field kBestFields[] = {{"gameid", 128, true}};
constexpr Field kRunFields[] = {{"userid", 128, true},
                                {"entryid", 64, true},
                                {"gameover", 256, true},
                                {"journal", ReferenceServer::kMaxJournalText, true}};

bool IsLineControl(unsigned char c) { return c == '\n' || c == '\r' || c == '\t'; }

// Well-formed UTF-8 (which a UTF-8 PostgreSQL store also insists on) and no control characters but, where lines
// are allowed, LF, CR and TAB.
bool IsPlainUtf8(const std::string& text, bool lines) {
  for (unsigned char c : text)
    if ((c < 0x20 && !(lines && IsLineControl(c))) || c == 0x7F) return false;
  return wire::IsWellFormedUtf8(text);
}

bool IsEntryId(const std::string& id) {
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

// The fields of a request by the rules, or the reason they are refused.
template <size_t N>
std::optional<std::string> ReadFields(const httplib::Params& params, const Field (&rules)[N],
                                      std::map<std::string, std::string>& out) {
  for (const Field& f : rules) {
    const size_t count = params.count(f.name);
    if (count > 1) return std::string(f.name) + " given twice";
    if (count == 0) {
      if (f.required) return std::string("no ") + f.name;
      out[f.name] = "";
      continue;
    }
    std::string value = params.find(f.name)->second;
    if (f.required && value.empty()) return std::string("empty ") + f.name;
    if (value.size() > f.maxBytes) return std::string(f.name) + " longer than " + std::to_string(f.maxBytes) + " bytes";
    if (!IsPlainUtf8(value, f.lines)) return std::string(f.name) + " is not plain UTF-8 text";
    out[f.name] = std::move(value);
  }
  return std::nullopt;
}

// The query's fields and, for a URL-encoded form, the body's (nullopt: a body over limit bytes). The body is read
// here, whatever the answer will be, so that a refused request leaves no bytes behind on a kept-alive connection;
// the library's own form reader has a limit of its own, half the one documented.
std::optional<httplib::Params> FormOf(const httplib::Request& req, const httplib::ContentReader& body,
                                      size_t limit = ReferenceServer::kMaxBody) {
  std::string text;
  const bool whole = body([&](const char* data, size_t length) {
    text.append(data, length);
    return text.size() <= limit;
  });
  if (!whole) return std::nullopt;
  httplib::Params params = req.params;
  if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
    httplib::detail::parse_query_text(text, params);
  return params;
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
  res.status = status;
  res.set_content(reason + "\n", kText);
}

// Reads a body to its end and keeps none of it, so the connection stays in step with the client.
void Drain(const httplib::ContentReader& body) {
  body([](const char*, size_t) { return true; });
}

void TooMany(httplib::Response& res) {
  res.set_header("Retry-After", "1");
  Refuse(res, 429, "too many requests");
}

// Only SO_REUSEADDR: the library's default also sets SO_REUSEPORT, which let a second server take the same port
// without a word and split the posts between two stores.
void ReuseAddressOnly(socket_t socket) {
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::vector<std::string> KnownGames(const ReferenceServer::Options& options) {
  if (!options.games.empty() || options.contentDir.empty()) return options.games;
  return ReadGameList(options.contentDir + "/games.txt");
}

// RAII for one of cap slots (the store routes' threads, the runs read at once); taken only while fewer than the
// cap are.
class StoreCall {
 public:
  StoreCall(std::atomic<int>& calls, int cap) : calls_(calls), taken_(calls.fetch_add(1) < cap) {}
  ~StoreCall() { calls_.fetch_sub(1); }
  StoreCall(const StoreCall&) = delete;
  StoreCall& operator=(const StoreCall&) = delete;
  bool taken() const { return taken_; }

 private:
  std::atomic<int>& calls_;
  const bool taken_;
};

// A request's body may be as large as the largest route takes (a run), and a little more, so one just over that
// is still read to its end and answered 413; each route keeps to its own limit.
BoundedServer::Limits WithRunBodies(BoundedServer::Limits limits) {
  limits.bodyBytes = std::max(limits.bodyBytes, ReferenceServer::kMaxRunBody + 64 * 1024);
  return limits;
}

}  // namespace

ReferenceServer::ReferenceServer(const Options& options)
    : options_(options),
      store_(OpenStore(options.store, options.connections, options.storeDeadline)),
      board_(*store_, KnownGames(options), kTopPerGame, options.storeDeadline, options.rankVerifiedOnly),
      writer_(*store_, options.storeDeadline, options.retention, [this] { board_.Changed(); }),
      content_(options.contentDir),
      play_(options.playDir),
      playPolicy_(PlayPolicy(options.playConnect)),
      flood_(options.floodRate, options.floodBurst),
      logLimit_(1, 30),
      http_(WithRunBodies(options.limits)) {
  if (options_.storeThreads <= 0) options_.storeThreads = std::max(1, options_.threads * 2 / 3);
  if (board_.games().empty()) Log("", "no game is known, so every score is refused (see --games)");
  const int threads = options_.threads;
  http_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http_.set_payload_max_length(kMaxRunBody);  // each route keeps to its own limit (FormOf)
  http_.set_keep_alive_max_count(1000);
  http_.set_tcp_nodelay(true);  // an answer goes out in two writes; waiting for the ACK of the first costs 40 ms
  http_.set_default_headers(kSafetyHeaders);
  // The library sets up only its listening socket through this hook, so the socket it was given is kept: its
  // backlog is widened once it listens.
  http_.set_socket_options([this](socket_t socket) {
    ReuseAddressOnly(socket);
    listeningSocket_ = socket;
  });
  http_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    // A flood would fill the log with its refusals; a connection closed before its request says nothing.
    if (res.status < 400 || res.status == 429 || req.method.empty()) return;
    std::string reason = res.body;
    if (!reason.empty() && reason.back() == '\n') reason.pop_back();
    Log(req.remote_addr, std::to_string(res.status) + " " + wire::Printable(req.method) + " " +
                             wire::Printable(req.path) + " from " + req.remote_addr + ": " +
                             wire::Printable(reason));
  });
  InstallRoutes();
}

void ReferenceServer::InstallRoutes() {
  http_.Get("/(motd|promos|quillbox)/(.*)", [this](const auto& req, auto& res) { ServeContent(req, res); });
  http_.Get("/play", [](const auto&, auto& res) { res.set_redirect("/play/"); });
  http_.Get("/play/(.*)", [this](const auto& req, auto& res) { ServePlay(req, res); });
  http_.Post("/logscore", [this](const auto& req, auto& res, const auto& body) { LogScore(req, res, body); });
  http_.Get("/getbestx", [this](const auto& req, auto& res) { GetBest(req, res); });
  http_.Get("/getallum", [this](const auto& req, auto& res) { GetAll(req, res); });
  http_.Post("/logevent", [this](const auto& req, auto& res, const auto& body) { LogEvent(req, res, body); });
  http_.Post("/logrun", [this](const auto& req, auto& res, const auto& body) { LogRun(req, res, body); });
}

void ReferenceServer::Log(const std::string& address, const std::string& line) {
  if (logLimit_.Allow(address)) options_.log(line);
}

// Runs a store call on one of the store routes' threads; a store that fails, is too slow or has every such
// thread busy answers 503, and only the log hears why.
void ReferenceServer::WithStore(httplib::Response& res, const std::function<void()>& call) {
  const StoreCall slot(storeCalls_, options_.storeThreads);
  if (!slot.taken()) return Refuse(res, 503, "store busy");
  try {
    call();
  } catch (const StoreError& e) {
    Log("store", std::string("store failed: ") + wire::Printable(e.what()));
    Refuse(res, 503, "store unavailable");
  }
}

void ReferenceServer::ServeContent(const httplib::Request& req, httplib::Response& res) {
  std::optional<ContentFile> file = content_.Read(req.matches[1], req.matches[2]);
  if (!file) return Refuse(res, 404, "no such file");
  res.set_content(std::move(file->body), file->type.c_str());
}

// The browser build's folder. A content-named file is kept by browsers for good; the page and any other name are
// asked about each time (answered 304 while their entity tag holds). To a client taking gzip a file goes as its gzip
// copy (NAME.gz) when there is one; the HTTP library compresses text without one (the floor page's) itself.
void ReferenceServer::ServePlay(const httplib::Request& req, httplib::Response& res) {
  const std::string name = req.matches[1].str().empty() ? "index.html" : req.matches[1].str();
  if (!IsBrowserBuildFile(name)) return Refuse(res, 404, "no such file");
  std::optional<ContentFile> file = play_.Read(name);
  if (!file) return Refuse(res, 404, "no such file");
  res.headers.erase("Content-Security-Policy");  // in place of the default one, which allows no script
  res.set_header("Content-Security-Policy", playPolicy_);
  res.set_header("Vary", "Accept-Encoding");
  if (IsContentNamed(name)) {
    res.set_header("Cache-Control", kKeptForGood);
  } else {
    const std::string tag = EntityTag(file->body);
    res.set_header("Cache-Control", "no-cache");
    res.set_header("ETag", tag);
    if (req.get_header_value("If-None-Match") == tag) {
      res.status = 304;
      return;
    }
  }
  if (req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos) {
    if (std::optional<ContentFile> packed = play_.Read(name + ".gz")) {
      // Through a provider of known length, which the HTTP library sends as it is: a body of a text type it
      // would compress again, with brotli at its slowest (0.35 s for the 270 KB script, before the first frame).
      res.set_header("Content-Encoding", "gzip");
      auto body = std::make_shared<std::string>(std::move(packed->body));
      res.set_content_provider(body->size(), file->type.c_str(),
                               [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                 return sink.write(body->data() + offset, length);
                               });
      return;
    }
  }
  res.set_content(std::move(file->body), file->type.c_str());
}

void ReferenceServer::LogScore(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& body) {
  const std::optional<httplib::Params> params = FormOf(req, body);
  if (!params) return Refuse(res, 413, "body over " + std::to_string(kMaxBody) + " bytes");
  if (!flood_.Allow(req.remote_addr)) return TooMany(res);
  std::map<std::string, std::string> f;
  if (auto reason = ReadFields(*params, kScoreFields, f)) return Refuse(res, 400, *reason);
  if (!IsEntryId(f["entryid"])) return Refuse(res, 400, "entryid is not letters, digits and hyphens");
  if (!board_.Knows(f["gameid"])) return Refuse(res, 400, "no such game");
  // The score is stored as the server reads it, so what getbestx answers is always well formed.
  const GlobalHighScoreEntry entry = GlobalHighScoreEntry::FromWire(f["gameid"], f["appevent"]);
  if (entry.Score <= 0) return Refuse(res, 400, "appevent holds no positive Score");
  if (!std::isfinite(entry.Time)) return Refuse(res, 400, "appevent holds a Time that is no finite number");
  const ScoreRecord record{f["gameid"], entry.Score, entry.GetWireRepresentation(), f["platform"], f["builddate"],
                           f["userid"], f["entryid"]};
  WithStore(res, [&] {
    const bool stored = writer_.AddScore(record) == Store::Added::Stored;
    res.set_content(stored ? "stored\n" : "already stored\n", kText);
  });
}

void ReferenceServer::GetBest(const httplib::Request& req, httplib::Response& res) {
  if (!flood_.Allow(req.remote_addr)) return TooMany(res);
  std::map<std::string, std::string> f;
  if (auto reason = ReadFields(req.params, kBestFields, f)) return Refuse(res, 400, *reason);
  if (!board_.Knows(f["gameid"])) return res.set_content("", kText);
  WithStore(res, [&] { res.set_content(board_.Best(f["gameid"]), kText); });
}

void ReferenceServer::GetAll(const httplib::Request& req, httplib::Response& res) {
  if (!flood_.Allow(req.remote_addr)) return TooMany(res);
  WithStore(res, [&] { res.set_content(*board_.Page(), "text/html; charset=utf-8"); });
}

void ReferenceServer::LogEvent(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& body) {
  const std::optional<httplib::Params> params = FormOf(req, body);
  if (!params) return Refuse(res, 413, "body over " + std::to_string(kMaxBody) + " bytes");
  if (!flood_.Allow(req.remote_addr)) return TooMany(res);
  std::map<std::string, std::string> f;
  if (auto reason = ReadFields(*params, kEventFields, f)) return Refuse(res, 400, *reason);
  WithStore(res, [&] {
    writer_.AddEvent({f["gameid"], f["appevent"], f["platform"], f["builddate"], f["userid"]});
    res.set_content("stored\n", kText);
  });
}
// A run is a large body, so only kMaxRunUploads are read at once; one past them is read to its end unkept and
// answered 503, which the app keeps for later.
void ReferenceServer::LogRun(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& body) {
  const StoreCall upload(runUploads_, kMaxRunUploads);
  if (!upload.taken()) {
    Drain(body);
    return Refuse(res, 503, "too many runs arriving");
  }
  const std::optional<httplib::Params> params = FormOf(req, body, kMaxRunBody);
  if (!params) return Refuse(res, 413, "body over " + std::to_string(kMaxRunBody) + " bytes");
  if (!flood_.Allow(req.remote_addr)) return TooMany(res);
  std::map<std::string, std::string> f;
  if (auto reason = ReadFields(*params, kRunFields, f)) return Refuse(res, 400, *reason);
  if (!IsEntryId(f["entryid"])) return Refuse(res, 400, "entryid is not letters, digits and hyphens");
  if (!f["gameover"].starts_with("finishgame")) return Refuse(res, 400, "gameover is not a finishgame line");
  if (!wire::Base64UrlDecode(f["journal"])) return Refuse(res, 400, "journal is not base64url");
  WithStore(res, [&] {
    switch (store_->AddRun({f["userid"], f["entryid"], f["gameover"], f["journal"]})) {
      case Store::RunAdded::Stored: return res.set_content("stored\n", kText);
      case Store::RunAdded::Duplicate: return res.set_content("already stored\n", kText);
      case Store::RunAdded::NoScore: return Refuse(res, 404, "no score with that userid and entryid");
    }
  });
}

void ReferenceServer::LogToStderr(const std::string& line) { std::fprintf(stderr, "quillbox-server: %s\n", line.c_str()); }

bool ReferenceServer::Bind(const std::string& host, int port) {
  if (!http_.bind_to_port(host, port)) return false;
  WidenListenBacklog();
  return true;
}

int ReferenceServer::BindToAnyPort(const std::string& host) {
  const int port = http_.bind_to_any_port(host);
  if (port > 0) WidenListenBacklog();
  return port;
}

// cpp-httplib as Debian builds it listens with a backlog of 5, so a burst of new connections (a few dozen
// clients at once) loses SYNs and waits a second for each retry. Linux lets a listening socket be given a
// larger backlog by calling listen again.
void ReferenceServer::WidenListenBacklog() {
  if (listeningSocket_ >= 0) listen(listeningSocket_, SOMAXCONN);
}

bool ReferenceServer::Listen() { return http_.listen_after_bind(); }
void ReferenceServer::Stop() { http_.stop(); }

std::string RedactedStore(const std::string& location) {
  std::string text = location;
  const size_t scheme = text.find("://");
  const size_t at = text.find('@', scheme == std::string::npos ? 0 : scheme);
  if (scheme != std::string::npos && at != std::string::npos) {
    const size_t colon = text.find(':', scheme + 3);
    if (colon != std::string::npos && colon < at) text = text.substr(0, colon + 1) + "***" + text.substr(at);
  }
  if (const size_t p = text.find("password="); p != std::string::npos) {
    const size_t end = text.find('&', p);
    text = text.substr(0, p + 9) + "***" + (end == std::string::npos ? "" : text.substr(end));
  }
  return text;
}

std::vector<std::string> ReadGameList(const std::string& path) {
  std::vector<std::string> games;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    line = wire::Trim(line);
    if (!line.empty() && line[0] != '#') games.push_back(line);
  }
  return games;
}

}  // namespace qb::server
