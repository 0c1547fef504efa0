// ReferenceServerTest.cpp -- quillbox-server over real HTTP on 127.0.0.1, on the store the run names (SQLite
// here, PostgreSQL under with_postgresql.sh): scores and their best, the entry id that stores a score once,
// what is refused and stored nowhere, the escaped page, events, the flood limit and the content folders.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "AllScoresPage.h"
#include "FloodLimit.h"
#include "server/ServerFixture.h"
#include "support/ServerThread.h"

namespace qb::server {
namespace {

using testing::kTestGames;
using testing::ServerFixture;

std::string Form(const std::string& gameid, const std::string& appevent, const std::string& extra = "") {
  return "gameid=" + httplib::detail::encode_query_param(gameid) +
         "&platform=LinuxPlayer%281280x720x96%29&builddate=20260101-1200&userid=u1&appevent=" +
         httplib::detail::encode_query_param(appevent) + extra;
}

// Polls holds() every 20 ms for up to 30 s: for what the server does in its own time (its writer's rounds, its
// next look at the store), which a loaded machine can delay by seconds.
bool Eventually(const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (; !holds(); std::this_thread::sleep_for(std::chrono::milliseconds(20)))
    if (std::chrono::steady_clock::now() > deadline) return false;
  return true;
}

class ReferenceServerTest : public ServerFixture {};

TEST_F(ReferenceServerTest, BestScoreComesBackInTheWireFormat) {
  EXPECT_EQ(Get("/getbestx?gameid=com.vexo.vexo1-glim")->body, "");
  ASSERT_EQ(Post("/logscore", Form("com.vexo.vexo1-glim", "Score:1200 | Wave:3"))->status, 200);
  ASSERT_EQ(Post("/logscore", Form("com.vexo.vexo1-glim", "Score:1500 | Time:12.5 | Foo:bar"))->status, 200);
  ASSERT_EQ(Post("/logscore", Form("com.vexo.vexo1-glim", "Score:1500 | Extra:later"))->status, 200);
  ASSERT_EQ(Post("/logscore", Form("com.vexo.vexo1-brov", "Score:99999"))->status, 200);
  // The highest score, the first stored of a tie, rewritten as the server read it (the unknown key gone).
  EXPECT_EQ(Get("/getbestx?gameid=com.vexo.vexo1-glim")->body, "Score:1500 | Time:12.5");
  EXPECT_EQ(Get("/getbestx?gameid=com.vexo.vexo1-brov")->body, "Score:99999");
}

TEST_F(ReferenceServerTest, RepeatedEntryIdIsStoredOnce) {
  const std::string post = Form("com.vexo.vexo1-glim", "Score:700", "&entryid=6f1c2d3e-0000-4000-8000-00000000abcd");
  EXPECT_EQ(Post("/logscore", post)->body, "stored\n");
  EXPECT_EQ(Post("/logscore", post)->body, "already stored\n");
  EXPECT_EQ(Post("/logscore", post)->status, 200);
  EXPECT_EQ(Post("/logscore", Form("com.vexo.vexo1-glim", "Score:700", "&entryid=another-id"))->body, "stored\n");
  // The same id from another installation is another score.
  std::string otherInstallation = post;
  otherInstallation.replace(otherInstallation.find("userid=u1"), 9, "userid=u2");
  EXPECT_EQ(Post("/logscore", otherInstallation)->body, "stored\n");
  // Posts without an id (the app's older peers) are each stored.
  EXPECT_EQ(Post("/logscore", Form("com.vexo.vexo1-glim", "Score:700"))->body, "stored\n");
  EXPECT_EQ(Post("/logscore", Form("com.vexo.vexo1-glim", "Score:700"))->body, "stored\n");
  EXPECT_EQ(StoredScores(), 5u);
}

TEST_F(ReferenceServerTest, MalformedPostsAreRefusedAndStoredNowhere) {
  const std::string longText(600, 'x');
  const struct {
    const char* what;
    std::string body;
  } cases[] = {
      {"no gameid", "appevent=Score%3A5"},
      {"no appevent", "gameid=g"},
      {"empty gameid", "gameid=&appevent=Score%3A5"},
      {"zero score", Form("g", "Score:0")},
      {"score that is no number", Form("g", "Score:abc | Wave:2")},
      {"no score at all", Form("g", "Wave:2")},
      {"gameid twice", Form("g", "Score:5") + "&gameid=h"},
      {"gameid too long", Form(std::string(129, 'g'), "Score:5")},
      {"appevent too long", Form("g", "Score:5 | Extra:" + longText)},
      {"control character", Form("g", "Score:5 | Extra:a\nb")},
      {"bytes that are not UTF-8", Form("g", "Score:5 | Extra:\xff\xfe")},
      {"an overlong form", Form("g", "Score:5 | Extra:\xe0\x80\xaf")},
      {"a surrogate", Form("g", "Score:5 | Extra:\xed\xa0\x80")},
      {"beyond U+10FFFF", Form("g", "Score:5 | Extra:\xf4\x90\x80\x80")},
      {"entry id with other characters", Form("g", "Score:5", "&entryid=a%27%3B")},
      {"a game the server does not know", Form("com.vexo.vexo1-unknown", "Score:5")},
      {"a time that is no number", Form("g", "Score:5 | Time:nan")},
      {"an endless time", Form("g", "Score:5 | Time:inf")},
  };
  for (const auto& c : cases) {
    auto res = Post("/logscore", c.body);
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, 400) << c.what;
  }
  EXPECT_EQ(Client().Post("/logscore", "{\"gameid\":\"g\",\"appevent\":\"Score:5\"}", "application/json")->status, 400);
  EXPECT_EQ(Post("/logscore", Form("g", "Score:5", "&pad=" + std::string(20000, 'p')))->status, 413);
  EXPECT_EQ(Post("/logevent", "gameid=quillbox")->status, 400);
  EXPECT_EQ(Get("/getbestx")->status, 400);
  EXPECT_EQ(StoredScores(), 0u);
  EXPECT_TRUE(store().Events(10).empty());
  StopServer();  // its threads log a request after answering it: once they have ended, every line is in
  EXPECT_EQ(LoggedLines("400 POST /logscore from 127.0.0.1: "), 19);
  EXPECT_EQ(LoggedLines("413 POST /logscore"), 1);
}

// Values only ever travel as bound parameters: text that looks like SQL is stored and read back as text.
TEST_F(ReferenceServerTest, TextThatLooksLikeSqlIsKeptAsText) {
  const std::string gameid = "x'); DROP TABLE scores; --";
  ASSERT_EQ(Post("/logscore", Form(gameid, "Score:42 | Comment:' OR '1'='1"))->status, 200);
  EXPECT_EQ(Get("/getbestx?gameid=" + httplib::detail::encode_query_param(gameid))->body, "Score:42 | Comment:' OR '1'='1");
  EXPECT_EQ(Get("/getbestx?gameid=x")->body, "");
}

// Characters of every UTF-8 length, up to the last code point, are stored and read back as they came.
TEST_F(ReferenceServerTest, WellFormedUtf8IsKept) {
  const std::string text = "Score:42 | Comment:Zo\xc3\xab \xe2\x82\xac" "1 \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf";
  ASSERT_EQ(Post("/logscore", Form("com.vexo.vexo1-glim", text))->status, 200);
  EXPECT_EQ(Get("/getbestx?gameid=com.vexo.vexo1-glim")->body, text);
}

TEST_F(ReferenceServerTest, AllScoresPageShowsStoredTextAsText) {
  ASSERT_EQ(Post("/logscore", Form("com.vexo.vexo1-glim", "Score:900 | Extra:<script>alert(1)</script>"))->status, 200);
  ASSERT_EQ(Post("/logscore", Form("com.vexo.vexo1-<b>", "Score:5 | Comment:\"quoted\" & 'single'"))->status, 200);
  auto page = Get("/getallum");
  ASSERT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->body.find("<script>"), std::string::npos);
  EXPECT_EQ(page->body.find("<b>"), std::string::npos);
  EXPECT_NE(page->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page->body.find("<h2>com.vexo.vexo1-&lt;b&gt;</h2>"), std::string::npos);
  EXPECT_NE(page->body.find("&quot;quoted&quot; &amp; &#39;single&#39;"), std::string::npos);
}

TEST_F(ReferenceServerTest, EventsAreStoredWithTheirFields) {
  ASSERT_EQ(Post("/logevent", Form("quillbox", "AppLaunched/lib:1.0/starts:3"))->status, 200);
  const std::vector<EventRecord> events = store().Events(10);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].gameid, "quillbox");
  EXPECT_EQ(events[0].appevent, "AppLaunched/lib:1.0/starts:3");
  EXPECT_EQ(events[0].platform, "LinuxPlayer(1280x720x96)");
  EXPECT_EQ(events[0].userid, "u1");
}

// One batch of the writer, as the store takes it in one statement: every text comes back as it went in, whatever
// it holds, and of two posts of one entry in the batch only the first is stored.
TEST_F(ReferenceServerTest, OneBatchKeepsEveryTextAndStoresARepeatedEntryOnce) {
  const std::vector<std::string> texts = {"Score:1 | Comment:\"quoted\" back\\slash", "Score:2 | Comment:{braces},commas",
                                          "Score:3 | Comment:NULL", " Score:4 | Comment: spaced ", ""};
  std::vector<ScoreRecord> scores;
  for (size_t i = 0; i < texts.size(); ++i)
    scores.push_back({"g", static_cast<int>(i + 1), texts[i], texts[i], "", "u1", "e" + std::to_string(i)});
  scores.push_back({"g", 9, "Score:9", "", "", "u1", "e0"});  // e0 again
  scores.push_back({"g", 7, "Score:7", "", "", "u1", ""});    // no entry id: each is stored
  scores.push_back({"g", 7, "Score:7", "", "", "u1", ""});
  std::vector<EventRecord> events;
  for (const char* text : {"Promotion failed:\n\tline two\r\n{\"x\": \"y\\z\"}", "NULL", ""})
    events.push_back({"quillbox", text, "p", "", "u1"});
  using A = Store::Added;
  EXPECT_EQ(store().Commit(scores, events),
            (std::vector<A>{A::Stored, A::Stored, A::Stored, A::Stored, A::Stored, A::Duplicate, A::Stored, A::Stored}));
  std::multiset<std::string> wires, platforms;
  for (const ScoreRow& row : store().TopScores({"g"}, 100).rows) {
    wires.insert(row.wire);
    platforms.insert(row.platform);
  }
  std::multiset<std::string> expectedWires(texts.begin(), texts.end());
  std::multiset<std::string> expectedPlatforms = expectedWires;
  expectedWires.insert({"Score:7", "Score:7"});
  expectedPlatforms.insert({"", ""});
  EXPECT_EQ(wires, expectedWires);
  EXPECT_EQ(platforms, expectedPlatforms);
  const std::vector<EventRecord> stored = store().Events(10);
  ASSERT_EQ(stored.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(stored[events.size() - 1 - i].appevent, events[i].appevent);
}

// Many posts at once, as the server's threads take them: every one is stored, none is lost to a busy store.
TEST_F(ReferenceServerTest, ConcurrentPostsAreAllStored) {
  ReferenceServer::Options options;
  options.floodRate = 0;
  Start(options);
  std::atomic<int> ok{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < 8; ++t)
    clients.emplace_back([&, t] {
      auto client = Client();
      for (int i = 0; i < 25; ++i) {
        const std::string body = Form("game" + std::to_string(t % 3), "Score:" + std::to_string(1 + t * 100 + i),
                                      "&entryid=t" + std::to_string(t) + "-" + std::to_string(i));
        auto res = client.Post("/logscore", body, "application/x-www-form-urlencoded");
        if (res && res->status == 200) ++ok;
      }
    });
  for (auto& c : clients) c.join();
  EXPECT_EQ(ok, 200);
  EXPECT_EQ(StoredScores(), 200u);
  EXPECT_EQ(Get("/getbestx?gameid=game1")->body, "Score:725");
}

TEST_F(ReferenceServerTest, FloodFromOneAddressIsLimited) {
  ReferenceServer::Options options;
  options.floodRate = 0.01;  // so slow that nothing refills while the loop runs, however loaded the machine
  options.floodBurst = 5;
  Start(options);
  int stored = 0, limited = 0;
  auto client = Client();  // one kept-alive connection: a refused post's body must not be read as a request
  for (int i = 0; i < 20; ++i) {
    const auto res = client.Post("/logscore", Form("g", "Score:" + std::to_string(i + 1)), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    const int status = res->status;
    stored += status == 200;
    limited += status == 429;
  }
  EXPECT_EQ(stored, 5);
  EXPECT_EQ(limited, 15);
  EXPECT_EQ(static_cast<int>(StoredScores()), stored);
  EXPECT_EQ(Get("/getallum")->status, 429);
}

TEST(FloodLimit, RefillsAtItsRatePerAddress) {
  FloodLimit limit(1, 3);
  const auto t0 = FloodLimit::Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("a", t0));
  EXPECT_FALSE(limit.Allow("a", t0));
  EXPECT_TRUE(limit.Allow("b", t0));  // one address's flood does not touch another
  EXPECT_TRUE(limit.Allow("a", t0 + std::chrono::seconds(1)));
  EXPECT_FALSE(limit.Allow("a", t0 + std::chrono::seconds(1)));
  EXPECT_TRUE(FloodLimit(0, 0).Allow("anyone"));
}

// Past the cap of addresses the quiet ones are forgotten; one still flooding keeps its empty bucket.
TEST(FloodLimit, ForgetsQuietAddressesButNotAFloodingOne) {
  FloodLimit limit(1, 3);
  const auto t0 = FloodLimit::Clock::now(), later = t0 + std::chrono::seconds(5);
  for (size_t i = 0; i + 1 < FloodLimit::kMaxAddresses; ++i) limit.Allow("quiet" + std::to_string(i), t0);
  for (int i = 0; i < 3; ++i) limit.Allow("busy", later);
  EXPECT_FALSE(limit.Allow("busy", later));
  EXPECT_TRUE(limit.Allow("newcomer", later));
  EXPECT_FALSE(limit.Allow("busy", later));
}

TEST_F(ReferenceServerTest, ContentFoldersAreServedAndNothingElse) {
  namespace fs = std::filesystem;
  const std::string content = folder_ + "/content";
  fs::create_directories(content + "/motd/news");
  std::ofstream(content + "/motd/motd.txt") << "Hello there|World\n";
  std::ofstream(content + "/motd/news/today.txt") << "today\n";
  std::ofstream(content + "/secret.txt") << "not for clients\n";
  fs::create_symlink(content + "/secret.txt", content + "/motd/linked.txt");
  fs::create_directory_symlink(folder_, content + "/motd/everything");
  Start({});
  auto motd = Get("/motd/motd.txt");
  EXPECT_EQ(motd->body, "Hello there|World\n");
  EXPECT_EQ(motd->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(motd->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(Get("/motd/news/today.txt")->body, "today\n");
  for (const char* refused : {"/motd/missing.txt", "/secret.txt", "/motd/../secret.txt", "/motd/%2e%2e/secret.txt",
                              "/motd/linked.txt", "/motd/everything/content/secret.txt", "/motd/motd.txt%00.html",
                              "/motd/motd.txt%0a", "/motd/news//today.txt", "/motd/"})
    EXPECT_EQ(Get(refused)->status, 404) << refused;
}

// The browser build's folder under /play/: its page, the types a browser needs, a policy that lets the page run
// its scripts, and nothing outside the folder.
TEST_F(ReferenceServerTest, PlayServesTheBrowserBuildAndNothingElse) {
  namespace fs = std::filesystem;
  const std::string play = folder_ + "/web";
  fs::create_directories(play);
  std::ofstream(play + "/index.html") << "<!doctype html>";
  std::ofstream(play + "/quillbox.wasm") << "wasm";
  std::ofstream(play + "/quillbox.wasm.gz") << "packed wasm";
  std::ofstream(play + "/CMakeCache.txt") << "QB_WEB_SYSROOT:PATH=/home/maker/.cache\n";
  std::ofstream(folder_ + "/secret.txt") << "not for clients\n";
  fs::create_symlink(folder_ + "/secret.txt", play + "/linked.js");
  ReferenceServer::Options options;
  options.playDir = play;
  options.playConnect = {"http://127.0.0.1:9"};
  Start(options);
  auto page = Get("/play/");
  EXPECT_EQ(page->body, "<!doctype html>");
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("connect-src 'self' http://127.0.0.1:9;"),
            std::string::npos);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page->get_header_value_count("Content-Security-Policy"), 1u);
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("script-src 'self' 'wasm-unsafe-eval'"), std::string::npos);
  EXPECT_EQ(Get("/play/quillbox.wasm")->get_header_value("Content-Type"), "application/wasm");
  EXPECT_EQ(Get("/play")->status, 302);
  for (const char* refused : {"/play/missing.js", "/play/../secret.txt", "/play/%2e%2e/secret.txt", "/play/linked.js",
                               "/play/CMakeCache.txt", "/play/quillbox.wasm.gz"})
    EXPECT_EQ(Get(refused)->status, 404) << refused;
  EXPECT_EQ(Get("/motd/motd.txt")->get_header_value("Content-Security-Policy").find("script"), std::string::npos);
  // A page served elsewhere (its ?server= naming this one) may read the answers.
  for (const char* path : {"/motd/motd.txt", "/getallum"})
    EXPECT_EQ(Get(path)->get_header_value("Access-Control-Allow-Origin"), "*") << path;
}

// A content-named file is kept by browsers for good and goes as its gzip copy to a client taking gzip; the page is
// revalidated by its entity tag, which changes with the page.
TEST_F(ReferenceServerTest, PlayKeepsContentNamedFilesAndRevalidatesThePage) {
  const std::string play = folder_ + "/web";
  std::filesystem::create_directories(play);
  std::ofstream(play + "/index.html") << "<page>";
  std::ofstream(play + "/quillbox.0123456789abcdef.wasm") << "wasm";
  std::ofstream(play + "/quillbox.0123456789abcdef.wasm.gz") << "packed wasm";
  std::ofstream(play + "/quillbox.wasm") << "plain";
  std::ofstream(play + "/quillbox.0123456789abcdef.js") << "script";
  std::ofstream(play + "/quillbox.0123456789abcdef.js.gz") << "packed script";
  ReferenceServer::Options options;
  options.playDir = play;
  Start(options);
  const std::string kept = "public, max-age=31536000, immutable";
  struct Case {
    const char* path;
    bool takesGzip;
    const char* body;
    const char* encoding;
    std::string caching;
    const char* type;
  };
  const char* wasm = "application/wasm";
  for (const Case& c : {Case{"/play/quillbox.0123456789abcdef.wasm", true, "packed wasm", "gzip", kept, wasm},
                        Case{"/play/quillbox.0123456789abcdef.wasm", false, "wasm", "", kept, wasm},
                        // a text type goes as its copy too, compressed once: not again by the HTTP library
                        Case{"/play/quillbox.0123456789abcdef.js", true, "packed script", "gzip", kept,
                             "text/javascript"},
                        Case{"/play/quillbox.wasm", true, "plain", "", "no-cache", wasm},
                        Case{"/play/", false, "<page>", "", "no-cache", "text/html; charset=utf-8"}}) {
    httplib::Client client = Client();
    client.set_decompress(false);
    const httplib::Headers headers =
        c.takesGzip ? httplib::Headers{{"Accept-Encoding", "gzip, deflate, br"}} : httplib::Headers{};
    auto got = client.Get(c.path, headers);
    ASSERT_TRUE(got) << c.path;
    EXPECT_EQ(got->body, c.body) << c.path;
    EXPECT_EQ(got->get_header_value("Content-Encoding"), c.encoding) << c.path;
    EXPECT_EQ(got->get_header_value_count("Content-Encoding"), c.encoding[0] ? 1u : 0u) << c.path;
    EXPECT_EQ(got->get_header_value("Cache-Control"), c.caching) << c.path;
    EXPECT_EQ(got->get_header_value("Content-Type"), c.type) << c.path;
  }
  const std::string tag = Get("/play/")->get_header_value("ETag");
  ASSERT_FALSE(tag.empty());
  auto unchanged = Client().Get("/play/", {{"If-None-Match", tag}});
  EXPECT_EQ(unchanged->status, 304);
  EXPECT_EQ(unchanged->body, "");
  std::ofstream(play + "/index.html") << "<new page>";
  auto changed = Client().Get("/play/", {{"If-None-Match", tag}});
  EXPECT_EQ(changed->status, 200);
  EXPECT_EQ(changed->body, "<new page>");
  EXPECT_NE(changed->get_header_value("ETag"), tag);
}

// One range is served as asked; of several, only the first, instead of an answer many times the file's size.
TEST_F(ReferenceServerTest, ContentRangesAreOneAtMost) {
  std::filesystem::create_directories(folder_ + "/content/promos");
  std::ofstream(folder_ + "/content/promos/p.txt") << "0123456789";
  Start({});
  auto one = Client().Get("/promos/p.txt", {{"Range", "bytes=2-4"}});
  EXPECT_EQ(one->status, 206);
  EXPECT_EQ(one->body, "234");
  std::string many = "bytes=1-3";
  for (int i = 0; i < 2000; ++i) many += ",0-";
  auto first = Client().Get("/promos/p.txt", {{"Range", many}});
  EXPECT_EQ(first->status, 206);
  EXPECT_EQ(first->body, "123");
}

// A raw connection to the server on 127.0.0.1, whose reads give up after 5 s; -1 when it cannot connect. A small
// receive buffer makes the server's sends of a large answer go out in many parts.
int Connect(int port, int receiveBuffer = 0) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval wait{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

bool SendAll(int fd, const std::string& bytes) {
  return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// What a raw connection gets back for bytes (its sending side closed after them), until the server closes it.
std::string Exchange(int port, const std::string& bytes, int receiveBuffer = 0) {
  const int fd = Connect(port, receiveBuffer);
  std::string answer;
  if (fd >= 0 && SendAll(fd, bytes)) {
    shutdown(fd, SHUT_WR);
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  }
  if (fd >= 0) close(fd);
  return answer;
}

// The server gathers each answer's pieces before sending them: requests sent together on one connection still
// get whole answers in their order, one far larger than a socket's buffer included.
TEST_F(ReferenceServerTest, PipelinedRequestsGetWholeAnswersInOrder) {
  std::filesystem::create_directories(folder_ + "/content/promos");
  std::string big(6 * 1024 * 1024, ' ');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  std::ofstream(folder_ + "/content/promos/big.txt", std::ios::binary) << big;
  std::ofstream(folder_ + "/content/promos/small.txt") << "small";
  Start({});
  const std::string answer = Exchange(port_,
                                      "GET /promos/big.txt HTTP/1.1\r\nHost: t\r\n\r\n"
                                      "GET /promos/small.txt HTTP/1.1\r\nHost: t\r\n\r\n",
                                      16 * 1024);
  const size_t bigAt = answer.find("\r\n\r\n" + big + "HTTP/1.1 200 OK\r\n");
  ASSERT_NE(bigAt, std::string::npos) << answer.size() << " bytes came back";
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_TRUE(answer.ends_with("\r\n\r\nsmall"));
}

// A client that asks to be told to go on before it sends its body ("Expect: 100-continue", as curl does for a
// larger form) is told at once, not after its request's deadline, and its post is stored.
TEST_F(ReferenceServerTest, ContinueIsSentBeforeTheBodyComes) {
  const std::string body = Form("g", "Score:7");
  const int fd = Connect(port_);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(SendAll(fd, "POST /logscore HTTP/1.1\r\nHost: t\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"));
  char buffer[4096];
  const ssize_t interim = recv(fd, buffer, sizeof buffer, 0);
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(std::max<ssize_t>(interim, 0))), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(SendAll(fd, body));
  std::string answer;
  while (!answer.ends_with("stored\n")) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
  EXPECT_EQ(Get("/getbestx?gameid=g")->body, "Score:7");
}

// A refusal's log line shows the method escaped, and one address's refusals cannot flood the log.
TEST_F(ReferenceServerTest, RefusalLinesAreEscapedAndLimited) {
  EXPECT_NE(Exchange(port_, "\x1b[2JGET /motd/x HTTP/1.1\r\n\r\n").find(" 400 "), std::string::npos);
  auto client = Client();
  for (int i = 0; i < 300; ++i) client.Post("/logevent", "nothing=here", "application/x-www-form-urlencoded");
  StopServer();
  EXPECT_EQ(LoggedLines("400 \\x1b[2JGET "), 1);
  // A burst of lines, then about one a second: far fewer than the refusals unless the loop took a minute.
  EXPECT_GE(LoggedLines("400 POST /logevent"), 20);
  EXPECT_LE(LoggedLines("400 POST /logevent"), 100);
}

// A second server on a port in use fails to bind instead of silently taking half of its connections.
TEST_F(ReferenceServerTest, SecondServerCannotShareThePort) {
  ReferenceServer::Options options;
  options.store = folder_ + "/second.sqlite3";
  options.games = kTestGames;
  ReferenceServer second(options);
  EXPECT_FALSE(second.Bind("127.0.0.1", port_));
}

// Every game keeps its own best kTopPerGame on the page, however many scores it has, and unknown games none.
TEST_F(ReferenceServerTest, PageHoldsEachKnownGamesBest) {
  ReferenceServer::Options options;
  options.floodRate = 0;
  Start(options);
  auto client = Client();
  for (int i = 1; i <= ReferenceServer::kTopPerGame + 10; ++i)
    ASSERT_EQ(client.Post("/logscore", Form("game0", "Score:" + std::to_string(i)), "application/x-www-form-urlencoded")->status, 200);
  ASSERT_EQ(client.Post("/logscore", Form("game1", "Score:7"), "application/x-www-form-urlencoded")->status, 200);
  const std::string page = Get("/getallum")->body;
  const size_t game1 = page.find("<h2>game1</h2>");
  ASSERT_NE(game1, std::string::npos);
  const std::string game0Table = page.substr(page.find("<h2>game0</h2>"), game1 - page.find("<h2>game0</h2>"));
  size_t rows = 0;
  for (size_t at = 0; (at = game0Table.find("<tr><td", at)) != std::string::npos; ++at) ++rows;
  EXPECT_EQ(rows, static_cast<size_t>(ReferenceServer::kTopPerGame));
  EXPECT_NE(game0Table.find("<tr><td class=\"n\">1</td><td class=\"n\">60</td>"), std::string::npos);
  EXPECT_NE(game0Table.find("<tr><td class=\"n\">50</td><td class=\"n\">11</td>"), std::string::npos);
  EXPECT_EQ(page.find("game2"), std::string::npos);
  EXPECT_EQ(Get("/getbestx?gameid=game0")->body, "Score:60");
  EXPECT_EQ(Get("/getallum")->get_header_value("Content-Security-Policy").find("script"), std::string::npos);
}

// Two servers on one store: what one stores, the other answers once it has looked at the store again.
TEST_F(ReferenceServerTest, ServersSharingAStoreSeeEachOthersScores) {
  ReferenceServer::Options options;
  options.store = store_;
  options.games = kTestGames;
  options.log = [](const std::string&) {};
  ReferenceServer other(options);
  const int otherPort = other.BindToAnyPort("127.0.0.1");
  qb::testing::ServerThread serving;
  serving.Start([&] { other.Listen(); }, [&] { return other.running(); }, [&] { other.Stop(); });
  httplib::Client otherClient("127.0.0.1", otherPort);
  EXPECT_EQ(otherClient.Get("/getbestx?gameid=g")->body, "");
  ASSERT_EQ(Post("/logscore", Form("g", "Score:321"))->status, 200);
  EXPECT_TRUE(Eventually([&] { return otherClient.Get("/getbestx?gameid=g")->body == "Score:321"; }));
}

// A store that holds its lock past the deadline: posts are answered 503 within it, further ones at once once the
// store routes' threads are taken, and content is served throughout.
TEST_F(ReferenceServerTest, LockedStoreAnswers503WhileContentIsServed) {
  if (store_.starts_with("postgres")) GTEST_SKIP() << "a PostgreSQL stall is the attack script's";
  std::filesystem::create_directories(folder_ + "/content/motd");
  std::ofstream(folder_ + "/content/motd/motd.txt") << "still here\n";
  ReferenceServer::Options options;
  options.storeDeadline = std::chrono::milliseconds(300);
  options.storeThreads = 2;
  Start(options);
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open(store_.c_str(), &locker), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<std::thread> posters;
  std::atomic<int> unavailable{0};
  for (int i = 0; i < 4; ++i)
    posters.emplace_back([&, i] {
      auto res = Post("/logscore", Form("g", "Score:" + std::to_string(i + 1)));
      unavailable += res && res->status == 503;
    });
  EXPECT_EQ(Get("/motd/motd.txt")->body, "still here\n");
  for (auto& p : posters) p.join();
  EXPECT_EQ(unavailable, 4);
  sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(locker);
  // The writer may still be in its wait for the lock, and refuses posts at once meanwhile.
  EXPECT_TRUE(Eventually([&] { return Post("/logscore", Form("g", "Score:9"))->status == 200; }));
  EXPECT_EQ(Get("/getbestx?gameid=g")->body, "Score:9");
}

// Scores and events older than the retention settings are deleted when the server starts, newer ones kept.
TEST_F(ReferenceServerTest, RetentionForgetsOldRows) {
  ASSERT_EQ(Post("/logscore", Form("g", "Score:500"))->status, 200);
  ASSERT_EQ(Post("/logscore", Form("g", "Score:40"))->status, 200);
  ASSERT_EQ(Post("/logevent", Form("quillbox", "Old"))->status, 200);
  ASSERT_EQ(Post("/logevent", Form("quillbox", "New"))->status, 200);
  Execute("UPDATE scores SET received = '2000-01-01 00:00:00' WHERE score = 500");
  Execute("UPDATE events SET received = '2000-01-01 00:00:00' WHERE appevent = 'Old'");
  ReferenceServer::Options options;
  options.retention = {30, 30};
  Start(options, /*keepStore=*/true);
  // The writer forgets the old scores and then the old events, each in its own statement: wait for both.
  EXPECT_TRUE(Eventually([&] {
    return Get("/getbestx?gameid=g")->body == "Score:40" && store().Events(10).size() == 1;
  }));
  const std::vector<EventRecord> events = store().Events(10);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].appevent, "New");
}

TEST(AllScoresPage, EscapesEveryMarkupCharacter) {
  EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  EXPECT_NE(AllScoresPage({}).find("No scores yet."), std::string::npos);
}

TEST(RedactedStore, HidesThePasswordOfADatabaseAddress) {
  EXPECT_EQ(RedactedStore("postgresql://quill:s3cret@db:5432/scores"), "postgresql://quill:***@db:5432/scores");
  EXPECT_EQ(RedactedStore("postgresql:///scores?host=/tmp&password=s3cret&user=q"),
            "postgresql:///scores?host=/tmp&password=***&user=q");
  EXPECT_EQ(RedactedStore("postgresql://quill@db/scores"), "postgresql://quill@db/scores");
  EXPECT_EQ(RedactedStore("scores.sqlite3"), "scores.sqlite3");
}

}  // namespace
}  // namespace qb::server
