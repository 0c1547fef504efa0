// main.cpp -- quillbox-server's command line: where to listen, which store, which content folder.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "ReferenceServer.h"
#include "wire/ProtocolText.h"

namespace {

using qb::server::ReferenceServer;

// Turns the command line into ReferenceServer::Options, binds the server and serves until it is
// told to stop. Option values pass through small parsers that refuse bad text, and settings
// derived from others are filled in once the whole line has been read. The server is then
// constructed, bound and announced on stdout before Listen takes over the thread. The signal
// handler reaches the server through one global pointer, set only while main's server object
// exists. A bad option ends with status 2, and a failed bind or a StoreError with 1.
constexpr const char* kUsage =
    "usage: quillbox-server [options]\n"
    "  --port N            port to listen on, default 8470 (0: any free port, printed at start)\n"
    "  --bind ADDRESS      address to listen on, default 127.0.0.1\n"
    "  --content DIR       folder whose motd/, promos/ and quillbox/ are served\n"
    "  --play DIR          the browser build's folder (scripts/build-web), served under /play/\n"
    "  --play-connect ORIGIN  another server (http[s]://host[:port]) the page may talk to, for its ?server=\n"
    "                      (repeatable; the page talks to this server only by default)\n"
    "  --store WHERE       SQLite file (default quillbox-server.sqlite3) or postgresql://user@host/db\n"
    "  --games FILE        the known game ids, one a line (default: the content folder's games.txt); scores of\n"
    "                      other games are refused\n"
    "  --flood-rate N      requests per second one address may make to the score and event routes (burst 2N);\n"
    "                      0 turns the limit off, default 20\n"
    "  --threads N         connections served at once, default 96 (two thirds of them for the score and event routes)\n"
    "  --per-address N     connections one address may hold at once, default 16; 0 turns the cap off (behind a\n"
    "                      front, whose address every connection has)\n"
    "  --request-seconds N a request must arrive and be answered within N seconds of its first byte, default 10\n"
    "  --store-ms N        every store call's deadline in milliseconds (then 503), default 2000\n"
    "  --keep-scores-days N, --keep-events-days N\n"
    "                      scores or events received longer ago are deleted; 0 (the default) keeps them\n"
    "  --rank all|verified getbestx and getallum rank every score (default) or only those whose run a\n"
    "                      verification worker (quillbox-verify) replayed to the score posted\n"
    "  --help              print this text\n";

// Not owned: points at main's local server from just before the handlers are installed until
// Listen has returned.
ReferenceServer* g_server = nullptr;

void StopOnSignal(int) {
  if (g_server) g_server->Stop();
}

// Both bounds are inclusive, and out is written only on success, so a refused value leaves the
// default in place.
bool ParseWhole(const std::string& text, int& out, int min, int max) {
  const std::optional<int> value = qb::protocol::ParseInt(text);
  if (!value || *value < min || *value > max) return false;
  out = *value;
  return true;
}

// The same contract as ParseWhole, for fractions such as 2.5.
bool ParseNumber(const std::string& text, double& out, double min, double max) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "20x" leaves end on the x and is
  // refused. Empty text needs its own test, because there end already points at the terminator.
  // The range test is written as a negation so that "nan", which fails every comparison, is
  // refused too.
  if (text.empty() || *end || !(value >= min && value <= max)) return false;
  out = value;
  return true;
}

// An origin goes into the page's Content-Security-Policy as it is, so only scheme, host and port are taken.
bool AddOrigin(std::string text, std::vector<std::string>& origins) {
  // One trailing slash is dropped, since an origin copied from a browser often has one; a longer
  // path still fails, because regex_match must cover the whole text.
  if (text.ends_with('/')) text.pop_back();
  static const std::regex kOrigin(R"(https?://[A-Za-z0-9.-]+(:[0-9]{1,5})?)");
  if (!std::regex_match(text, kOrigin)) return false;
  origins.push_back(text);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ReferenceServer::Options options;
  std::string bind = "127.0.0.1";
  // These defaults are repeated as text in kUsage, so change both together.
  int port = 8470;
  int requestSeconds = 10, storeMs = 2000;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // A flag at the end of the line gets "" here, which the check after the chain refuses.
    const std::string value = i + 1 < args.size() ? args[i + 1] : "";
    bool ok = true;
    if (flag == "--port")
      ok = ParseWhole(value, port, 0, 65535);
    else if (flag == "--bind")
      bind = value;
    else if (flag == "--content")
      options.contentDir = value;
    else if (flag == "--play")
      options.playDir = value;
    else if (flag == "--play-connect")
      ok = AddOrigin(value, options.playConnect);
    else if (flag == "--store")
      options.store = value;
    else if (flag == "--flood-rate")
      ok = ParseNumber(value, options.floodRate, 0, 1e6);
    else if (flag == "--games")
      ok = !(options.games = qb::server::ReadGameList(value)).empty();
    else if (flag == "--threads")
      ok = ParseWhole(value, options.threads, 1, 1024);
    else if (flag == "--per-address")
      ok = ParseWhole(value, options.limits.perAddress, 0, 1 << 20);
    else if (flag == "--request-seconds")
      ok = ParseWhole(value, requestSeconds, 1, 3600);
    else if (flag == "--store-ms")
      ok = ParseWhole(value, storeMs, 1, 600000);
    else if (flag == "--keep-scores-days")
      ok = ParseWhole(value, options.retention.scoreDays, 0, 1 << 20);
    else if (flag == "--rank") {
      // A wrong word also sets rankVerifiedOnly to false, but main then returns before options is
      // used.
      ok = value == "all" || value == "verified";
      options.rankVerifiedOnly = value == "verified";
    }
    else if (flag == "--keep-events-days")
      ok = ParseWhole(value, options.retention.eventDays, 0, 1 << 20);
    else
      ok = false;
    // Catches unknown flags, values out of range and missing or empty values alike, so no branch
    // has to test for an empty value itself.
    if (!ok || value.empty()) {
      std::fprintf(stderr, "quillbox-server: bad option '%s'\n%s", flag.c_str(), kUsage);
      return 2;
    }
    // Steps over the value; the loop's own increment then moves to the next flag.
    ++i;
  }
  // Worked out after the loop so it follows the final rate: --flood-rate 2.5 gives a burst of 5,
  // and 0 gives 0.
  options.floodBurst = 2 * options.floodRate;
  options.limits.requestDeadline = std::chrono::seconds(requestSeconds);
  options.storeDeadline = std::chrono::milliseconds(storeMs);
  try {
    ReferenceServer server(options);
    // Both ways of binding end in one number: the port really bound, or a value of 0 or less on
    // failure. With --port 0 the system picks the port, so bound, not port, is what gets printed
    // below.
    const int bound = port == 0 ? server.BindToAnyPort(bind) : (server.Bind(bind, port) ? port : -1);
    if (bound <= 0) {
      std::fprintf(stderr, "quillbox-server: cannot listen on %s:%d\n", bind.c_str(), port);
      return 1;
    }
    // Set before the handlers are installed, so a signal they catch finds the server.
    g_server = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    std::printf("quillbox-server: http://%s:%d/ store %s content %s\n", bind.c_str(), bound,
                qb::server::RedactedStore(options.store).c_str(),
                options.contentDir.empty() ? "(none)" : options.contentDir.c_str());
    // When stdout is a pipe or a file it is buffered in blocks, and Listen does not return while
    // the server runs; without the flush, a script waiting to read the chosen port would see
    // nothing.
    std::fflush(stdout);
    server.Listen();
    // Cleared while server still exists, so a signal arriving during its destruction finds null
    // and does nothing.
    g_server = nullptr;
  } catch (const qb::server::StoreError& e) {
    std::fprintf(stderr, "quillbox-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
