// server_attack.cpp -- the attacks a server on the open internet meets, each bounded in count and time on 127.0.0.1, run
// against quillbox-server alone or behind its front by tests/attack/attacks.sh. After each one a probe from another
// address must be answered within a second, the server's memory must stay under twice its idle figure, and at the
// end every score it acknowledged must be on its page. One line per attack; exits 1 when one did harm.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Settings {
  int port = 0;
  std::vector<int> pids;       // the processes whose memory counts (the server, or the front and its instances)
  int requestSeconds = 10;     // the whole-request deadline the server or its front keeps
  int storeMs = 2000;          // the server's store deadline
  std::string lockSqlite;      // a stall by locking this SQLite file, or
  std::vector<int> stallPids;  // by stopping these processes (the PostgreSQL cluster)
};

constexpr const char* kGame = "com.vexo.vexo1-glim";

// A connection to the server from an address of 127.0.0.0/8, or -1.
int Connect(const Settings& s, const char* from = "127.0.0.1") {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(s.port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  for (size_t sent = 0; sent < bytes.size();) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool Readable(int fd, Clock::time_point end) {
  const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, static_cast<int>(std::max<long long>(0, left))) > 0;
}

struct Answer {
  int status = 0;
  std::string body;
  size_t bytes = 0;  // on the wire, header included
};

// One request on a new connection, its answer read whole (by Content-Length) before the deadline.
std::optional<Answer> Exchange(const Settings& s, const std::string& request, milliseconds within,
                               const char* from = "127.0.0.1") {
  const Clock::time_point end = Clock::now() + within;
  const int fd = Connect(s, from);
  if (fd < 0) return std::nullopt;
  std::string in;
  std::optional<Answer> answer;
  if (SendAll(fd, request)) {
    char buffer[65536];
    while (Readable(fd, end)) {
      const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      in.append(buffer, static_cast<size_t>(n));
      const size_t head = in.find("\r\n\r\n");
      if (head == std::string::npos) continue;
      const size_t length = in.find("Content-Length: ");
      const size_t size = length < head ? std::strtoul(in.c_str() + length + 16, nullptr, 10) : 0;
      if (in.size() < head + 4 + size) continue;
      answer = Answer{std::atoi(in.c_str() + 9), in.substr(head + 4, size), in.size()};
      break;
    }
  }
  close(fd);
  return answer;
}

std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: q\r\nConnection: close\r\n\r\n"; }

std::string Post(const std::string& path, const std::string& form) {
  return "POST " + path + " HTTP/1.1\r\nHost: q\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form;
}

std::string Encoded(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    out += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(hex);
  }
  return out;
}

int Status(const std::optional<Answer>& a) { return a ? a->status : 0; }

// The resident memory of the processes, in KiB.
long Rss(const Settings& s) {
  long total = 0;
  for (int pid : s.pids) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("VmRSS:")) total += std::atol(line.c_str() + 6);
  }
  return total;
}

struct Run {
  Settings s;
  long idleRss = 0;
  std::vector<std::string> acknowledged;  // comments of the scores the server answered "stored"
  int scoreNumber = 0;
  bool harmed = false;

  // A score with a comment of its own; kept when the server acknowledges it.
  void PostScore() {
    const std::string comment = "kept" + std::to_string(++scoreNumber);
    const auto a = Exchange(s, Post("/logscore", "gameid=" + std::string(kGame) + "&userid=attack&appevent=" +
                                                     Encoded("Score:" + std::to_string(900000 + scoreNumber) +
                                                             " | Comment:" + comment)),
                            milliseconds(5000), "127.0.0.3");
    if (a && a->status == 200) acknowledged.push_back(comment);
  }

  // After an attack: a probe from another address within a second, memory under twice idle, one more score.
  void Judge(const std::string& attack, const std::string& what, bool held) {
    const auto start = Clock::now();
    const int probe = Status(Exchange(s, Get("/motd/motd.txt"), milliseconds(1000), "127.0.0.2"));
    const double probeMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const long rss = Rss(s);
    const bool ok = held && probe == 200 && rss < 2 * idleRss;
    harmed |= !ok;
    std::printf("%-4s %-34s %s; probe %d in %.0f ms; memory %ld KiB (idle %ld)\n", ok ? "ok" : "FAIL", attack.c_str(),
                what.c_str(), probe, probeMs, rss, idleRss);
    std::fflush(stdout);
    PostScore();
  }
};

// Many connections at once, so the idle figure counts the threads and buffers a busy server has anyway.
void WarmUp(Run& run) {
  std::vector<std::thread> clients;
  for (int c = 0; c < 64; ++c)
    clients.emplace_back([&] {
      for (int i = 0; i < 5; ++i) Exchange(run.s, Get("/motd/motd.txt"), milliseconds(5000), "127.0.0.4");
    });
  for (auto& c : clients) c.join();
  std::this_thread::sleep_for(milliseconds(200));
  run.idleRss = Rss(run.s);
}

// 70 connections sending one header byte every 2 s: the probe is answered meanwhile, and every one of them is
// cut once the whole-request deadline has passed.
void SlowHeaders(Run& run) {
  std::vector<int> slow;
  for (int i = 0; i < 70; ++i)
    if (const int fd = Connect(run.s); fd >= 0 && SendAll(fd, "GET /motd/motd.txt HTTP/1.1\r\nX-Slow: ")) slow.push_back(fd);
  const Clock::time_point end = Clock::now() + std::chrono::seconds(run.s.requestSeconds + 3);
  int cut = 0;
  bool probed = false, probeAnswered = false;
  while (Clock::now() < end && cut < static_cast<int>(slow.size())) {
    for (int& fd : slow) {
      if (fd < 0) continue;
      // Ended: closed, or answered (a 408) before it is closed.
      if (!SendAll(fd, "a") || Readable(fd, Clock::now())) {
        close(fd);
        fd = -1;
        ++cut;
      }
    }
    if (!probed) {
      probed = true;
      probeAnswered = Status(Exchange(run.s, Get("/motd/motd.txt"), milliseconds(1000), "127.0.0.2")) == 200;
    }
    std::this_thread::sleep_for(milliseconds(2000));
  }
  for (int fd : slow)
    if (fd >= 0) close(fd);
  run.Judge("slow headers (70 connections)",
            "probe during it " + std::string(probeAnswered ? "answered" : "NOT answered") + ", " +
                std::to_string(cut) + " of " + std::to_string(slow.size()) + " cut",
            probeAnswered && cut == static_cast<int>(slow.size()));
}

// One connection sending 300,000 header lines of 1 KB: the server never takes it as a request (the front may read
// and drop what follows its refusal for a while; the server alone ends the connection).
void EndlessHeaders(Run& run) {
  const int fd = Connect(run.s);
  SendAll(fd, "GET /motd/motd.txt HTTP/1.1\r\n");
  const std::string line = "X-Pad: " + std::string(1000, 'p') + "\r\n";
  timeval wait{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
  int sent = 0;
  while (sent < 300000 && SendAll(fd, line)) ++sent;
  SendAll(fd, "\r\n");
  shutdown(fd, SHUT_WR);
  char answer[16] = "";
  const bool answered = Readable(fd, Clock::now() + milliseconds(2000)) && recv(fd, answer, sizeof answer - 1, 0) > 12;
  const int status = answered ? std::atoi(answer + 9) : 0;
  close(fd);
  run.Judge("300,000 header lines", std::to_string(sent) + " lines sent, answered " + std::to_string(status),
            status != 200);
}

// 192 requests for 2700 ranges each of the promotion's picture: no answer is larger than the picture itself.
void ManyRanges(Run& run) {
  const auto whole = Exchange(run.s, Get("/promos/quillbox_promo.png"), milliseconds(5000));
  std::string ranges = "bytes=0-";
  for (int i = 1; i < 2700; ++i) ranges += ",0-";
  size_t largest = 0, total = 0;
  for (int i = 0; i < 192; ++i) {
    const auto a = Exchange(run.s, "GET /promos/quillbox_promo.png HTTP/1.1\r\nHost: q\r\nConnection: close\r\nRange: " +
                                       ranges + "\r\n\r\n",
                            milliseconds(5000));
    const size_t bytes = a ? a->body.size() : 0;
    largest = std::max(largest, bytes);
    total += a ? a->bytes : 0;
  }
  const size_t picture = whole ? whole->body.size() : 0;
  run.Judge("192 x 2700 ranges", "largest answer " + std::to_string(largest) + " B (picture " + std::to_string(picture) +
                                     " B), " + std::to_string(total / 1024) + " KiB in all",
            picture > 0 && largest <= picture);
}

// Scores of 3,000 made-up games, then 8 pages at once: nothing is stored for them and the page stays small.
void MadeUpGames(Run& run) {
  int stored = 0;
  for (int i = 0; i < 3000; ++i)
    stored += Status(Exchange(run.s, Post("/logscore", "gameid=madeup" + std::to_string(i) + "&appevent=Score%3A5"),
                              milliseconds(5000))) == 200;
  std::vector<std::thread> pages;
  std::vector<size_t> sizes(8);
  for (size_t i = 0; i < sizes.size(); ++i)
    pages.emplace_back([&, i] {
      const auto a = Exchange(run.s, Get("/getallum"), milliseconds(5000), "127.0.0.5");
      sizes[i] = a && a->status == 200 ? a->body.size() : 0;
    });
  for (auto& p : pages) p.join();
  const size_t largest = *std::max_element(sizes.begin(), sizes.end());
  const size_t smallest = *std::min_element(sizes.begin(), sizes.end());
  run.Judge("3,000 made-up game ids", std::to_string(stored) + " stored; pages of " + std::to_string(largest) + " B",
            stored == 0 && smallest > 0 && largest < 256 * 1024);
}

// The app's promotion error, whose text holds a line feed, is taken.
void PromotionError(Run& run) {
  const int status = Status(Exchange(
      run.s, Post("/logevent", "gameid=quillbox&userid=attack&appevent=" +
                                   Encoded("PromoError:Unable to read remote promo file 'http://x/promos/promos.txt'\n"
                                           "Error:HTTP 404")),
      milliseconds(5000), "127.0.0.7"));
  run.Judge("promotion error event (line feed)", "answered " + std::to_string(status), status == 200);
}

// The store stalled: posts answered 503 within the deadline (and a second), content within a second.
void StalledStore(Run& run) {
  sqlite3* locker = nullptr;
  if (!run.s.lockSqlite.empty()) {
    sqlite3_open(run.s.lockSqlite.c_str(), &locker);
    sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  }
  for (int pid : run.s.stallPids) kill(pid, SIGSTOP);
  const auto start = Clock::now();
  std::vector<std::thread> posts;
  std::vector<int> statuses(8);
  for (size_t i = 0; i < statuses.size(); ++i)
    posts.emplace_back([&, i] {
      statuses[i] = Status(Exchange(run.s, Post("/logscore", "gameid=" + std::string(kGame) + "&appevent=Score%3A3"),
                                    milliseconds(run.s.storeMs + 1000), "127.0.0.6"));
    });
  const int content = Status(Exchange(run.s, Get("/motd/motd.txt"), milliseconds(1000), "127.0.0.2"));
  for (auto& p : posts) p.join();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  for (int pid : run.s.stallPids) kill(pid, SIGCONT);
  if (locker) {
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);
  }
  int unavailable = 0;
  for (int status : statuses) unavailable += status == 503;
  std::this_thread::sleep_for(milliseconds(run.s.storeMs));  // the writer's wait for the store ends
  run.Judge("store stalled", std::to_string(unavailable) + " of 8 posts 503 within " + std::to_string(static_cast<int>(ms)) +
                                 " ms, content " + std::to_string(content),
            unavailable == 8 && content == 200);
}

// Every acknowledged score is on the page (other servers sharing the store see it within a second or so).
bool NothingLost(Run& run) {
  std::vector<std::string> missing;
  for (int attempt = 0; attempt < 30; ++attempt) {
    const auto page = Exchange(run.s, Get("/getallum"), milliseconds(5000), "127.0.0.5");
    missing.clear();
    for (const std::string& comment : run.acknowledged)
      if (!page || page->body.find(">" + comment + "<") == std::string::npos) missing.push_back(comment);
    if (missing.empty()) break;
    std::this_thread::sleep_for(milliseconds(200));
  }
  std::printf("%-4s %zu acknowledged scores, %zu missing from the page\n", missing.empty() ? "ok" : "FAIL",
              run.acknowledged.size(), missing.size());
  return missing.empty();
}

std::vector<int> Numbers(const char* list) {
  std::vector<int> numbers;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) numbers.push_back(std::atoi(item.c_str()));
  return numbers;
}

}  // namespace

int main(int argc, char** argv) {
  Run run;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--port") run.s.port = std::atoi(value);
    if (flag == "--pids") run.s.pids = Numbers(value);
    if (flag == "--request-seconds") run.s.requestSeconds = std::atoi(value);
    if (flag == "--store-ms") run.s.storeMs = std::atoi(value);
    if (flag == "--lock-sqlite") run.s.lockSqlite = value;
    if (flag == "--stall-pids") run.s.stallPids = Numbers(value);
  }
  if (run.s.port <= 0 || run.s.pids.empty()) {
    std::fputs("usage: server_attack --port N --pids P,... [--request-seconds N] [--store-ms N] "
               "[--lock-sqlite FILE | --stall-pids P,...]\n",
               stderr);
    return 2;
  }
  WarmUp(run);
  run.PostScore();
  SlowHeaders(run);
  EndlessHeaders(run);
  ManyRanges(run);
  MadeUpGames(run);
  PromotionError(run);
  if (!run.s.lockSqlite.empty() || !run.s.stallPids.empty()) StalledStore(run);
  const bool kept = NothingLost(run);
  return run.harmed || !kept ? 1 : 0;
}
