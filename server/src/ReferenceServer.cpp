// ReferenceServer.cpp -- the routes, the checks on what clients send, and the server's limits.
#include "ReferenceServer.h"

#include <sys/socket.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "AllScoresPage.h"
#include "wire/GlobalHighScoreEntry.h"
#include "wire/Text.h"

namespace qb::server {
namespace {

constexpr const char* kText = "text/plain; charset=utf-8";

// A request field the route reads: its name, the most bytes it may have, whether the request needs it.
struct Field {
  const char* name;
  size_t maxBytes;
  bool required;
};

constexpr Field kScoreFields[] = {{"gameid", 128, true},   {"appevent", 512, true}, {"platform", 128, false},
                                  {"builddate", 64, false}, {"userid", 128, false},  {"entryid", 64, false}};
constexpr Field kEventFields[] = {{"gameid", 128, true},   {"appevent", 4096, true}, {"platform", 128, false},
                                  {"builddate", 64, false}, {"userid", 128, false}};
constexpr Field kBestFields[] = {{"gameid", 128, true}};

// Well-formed UTF-8 (which a UTF-8 PostgreSQL store also insists on) and no control characters.
bool IsUtf8WithoutControls(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return wire::IsWellFormedUtf8(text);
}

bool IsEntryId(const std::string& id) {
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
  return true;
}

// The fields of req by the rules, or the reason they are refused.
template <size_t N>
std::optional<std::string> ReadFields(const httplib::Request& req, const Field (&rules)[N], std::map<std::string, std::string>& out) {
  for (const Field& f : rules) {
    const size_t count = req.get_param_value_count(f.name);
    if (count > 1) return std::string(f.name) + " given twice";
    if (count == 0) {
      if (f.required) return std::string("no ") + f.name;
      out[f.name] = "";
      continue;
    }
    std::string value = req.get_param_value(f.name);
    if (f.required && value.empty()) return std::string("empty ") + f.name;
    if (value.size() > f.maxBytes) return std::string(f.name) + " longer than " + std::to_string(f.maxBytes) + " bytes";
    if (!IsUtf8WithoutControls(value)) return std::string(f.name) + " is not plain UTF-8 text";
    out[f.name] = std::move(value);
  }
  return std::nullopt;
}

void Refuse(httplib::Response& res, int status, const std::string& reason) {
  res.status = status;
  res.set_content(reason + "\n", kText);
}

// Runs a store call; a failing store answers 503, and only the log hears why.
void WithStore(httplib::Response& res, const std::function<void(const std::string&)>& log,
               const std::function<void()>& call) {
  try {
    call();
  } catch (const StoreError& e) {
    log(std::string("store failed: ") + e.what());
    Refuse(res, 503, "store unavailable");
  }
}

bool IsStoreRoute(const std::string& path) {
  return path == "/logscore" || path == "/getbestx" || path == "/getallum" || path == "/logevent";
}

}  // namespace

ReferenceServer::ReferenceServer(const Options& options)
    : options_(options), store_(OpenStore(options.store, options.connections)), flood_(options.floodRate, options.floodBurst) {
  const int threads = options_.threads;
  http_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http_.set_payload_max_length(kMaxBody);
  http_.set_read_timeout(5, 0);
  http_.set_write_timeout(5, 0);
  http_.set_keep_alive_max_count(1000);
  http_.set_tcp_nodelay(true);  // an answer goes out in two writes; waiting for the ACK of the first costs 40 ms
  // The library's own socket options, and the socket they were set on kept: the library sets up only its listening
  // socket through them, whose backlog is widened once it listens.
  http_.set_socket_options([this](socket_t socket) {
    httplib::default_socket_options(socket);
    listeningSocket_ = socket;
  });
  http_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    // A flood would fill the log with its refusals; a connection closed before its request says nothing.
    if (res.status < 400 || res.status == 429 || req.method.empty()) return;
    std::string reason = res.body;
    if (!reason.empty() && reason.back() == '\n') reason.pop_back();
    options_.log(std::to_string(res.status) + " " + req.method + " " + wire::Printable(req.path) + " from " +
                 req.remote_addr + ": " + wire::Printable(reason));
  });
  InstallRoutes();
}

void ReferenceServer::InstallRoutes() {
  for (const char* folder : {"motd", "promos", "quillbox"}) {
    const std::filesystem::path dir = std::filesystem::path(options_.contentDir) / folder;
    if (!options_.contentDir.empty() && std::filesystem::is_directory(dir))
      http_.set_mount_point(std::string("/") + folder + "/", dir.string());
  }
  http_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!IsStoreRoute(req.path) || flood_.Allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
    res.set_header("Retry-After", "1");
    Refuse(res, 429, "too many requests");
    return httplib::Server::HandlerResponse::Handled;
  });
  http_.Post("/logscore", [this](const auto& req, auto& res) { LogScore(req, res); });
  http_.Get("/getbestx", [this](const auto& req, auto& res) { GetBest(req, res); });
  http_.Get("/getallum", [this](const auto& req, auto& res) { GetAll(req, res); });
  http_.Post("/logevent", [this](const auto& req, auto& res) { LogEvent(req, res); });
}

void ReferenceServer::LogScore(const httplib::Request& req, httplib::Response& res) {
  std::map<std::string, std::string> f;
  if (auto reason = ReadFields(req, kScoreFields, f)) return Refuse(res, 400, *reason);
  if (!IsEntryId(f["entryid"])) return Refuse(res, 400, "entryid is not letters, digits and hyphens");
  // The score is stored as the server reads it, so what getbestx answers is always well formed.
  const GlobalHighScoreEntry entry = GlobalHighScoreEntry::FromWire(f["gameid"], f["appevent"]);
  if (entry.Score <= 0) return Refuse(res, 400, "appevent holds no positive Score");
  const ScoreRecord record{f["gameid"], entry.Score, entry.GetWireRepresentation(), f["platform"], f["builddate"],
                           f["userid"], f["entryid"]};
  WithStore(res, options_.log, [&] {
    const bool stored = store_->AddScore(record) == Store::Added::Stored;
    res.set_content(stored ? "stored\n" : "already stored\n", kText);
  });
}

void ReferenceServer::GetBest(const httplib::Request& req, httplib::Response& res) {
  std::map<std::string, std::string> f;
  if (auto reason = ReadFields(req, kBestFields, f)) return Refuse(res, 400, *reason);
  WithStore(res, options_.log, [&] { res.set_content(store_->BestWire(f["gameid"]).value_or(""), kText); });
}

void ReferenceServer::GetAll(const httplib::Request&, httplib::Response& res) {
  WithStore(res, options_.log, [&] { res.set_content(AllScoresPage(store_->TopScores(kTopPerGame)), "text/html; charset=utf-8"); });
}

void ReferenceServer::LogEvent(const httplib::Request& req, httplib::Response& res) {
  std::map<std::string, std::string> f;
  if (auto reason = ReadFields(req, kEventFields, f)) return Refuse(res, 400, *reason);
  WithStore(res, options_.log, [&] {
    store_->AddEvent({f["gameid"], f["appevent"], f["platform"], f["builddate"], f["userid"]});
    res.set_content("stored\n", kText);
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

}  // namespace qb::server
