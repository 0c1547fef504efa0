// ReferenceServerTest.cpp -- quillbox-server over real HTTP on 127.0.0.1, on the store the run names (SQLite
// here, PostgreSQL under with_postgresql.sh): scores and their best, the entry id that stores a score once,
// what is refused and stored nowhere, the escaped page, events, the flood limit and the content folders.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "AllScoresPage.h"
#include "FloodLimit.h"
#include "server/ServerFixture.h"

namespace qb::server {
namespace {

using testing::ServerFixture;

std::string Form(const std::string& gameid, const std::string& appevent, const std::string& extra = "") {
  return "gameid=" + httplib::detail::encode_query_param(gameid) +
         "&platform=LinuxPlayer%281280x720x96%29&builddate=20260101-1200&userid=u1&appevent=" +
         httplib::detail::encode_query_param(appevent) + extra;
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
  EXPECT_EQ(store().TopScores(50).size(), 5u);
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
  EXPECT_TRUE(store().TopScores(50).empty());
  EXPECT_TRUE(store().Events(10).empty());
  StopServer();  // its threads log a request after answering it: once they have ended, every line is in
  EXPECT_EQ(LoggedLines("400 POST /logscore from 127.0.0.1: "), 16);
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
  EXPECT_EQ(store().TopScores(1000).size(), 200u);
  EXPECT_EQ(Get("/getbestx?gameid=game1")->body, "Score:725");
}

TEST_F(ReferenceServerTest, FloodFromOneAddressIsLimited) {
  ReferenceServer::Options options;
  options.floodRate = 2;
  options.floodBurst = 5;
  Start(options);
  int stored = 0, limited = 0;
  for (int i = 0; i < 20; ++i) {
    const int status = Post("/logscore", Form("g", "Score:" + std::to_string(i + 1)))->status;
    stored += status == 200;
    limited += status == 429;
  }
  EXPECT_GE(stored, 5);
  EXPECT_LE(stored, 8);  // the burst, and what the rate refilled while the loop ran
  EXPECT_EQ(stored + limited, 20);
  EXPECT_EQ(static_cast<int>(store().TopScores(100).size()), stored);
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
  std::filesystem::create_directories(folder_ + "/content/motd");
  std::ofstream(folder_ + "/content/motd/motd.txt") << "Hello there|World\n";
  std::ofstream(folder_ + "/content/secret.txt") << "not for clients\n";
  Start({});
  EXPECT_EQ(Get("/motd/motd.txt")->body, "Hello there|World\n");
  EXPECT_EQ(Get("/motd/missing.txt")->status, 404);
  EXPECT_EQ(Get("/secret.txt")->status, 404);
  EXPECT_EQ(Get("/motd/../secret.txt")->status, 404);
  EXPECT_EQ(Get("/motd/%2e%2e/secret.txt")->status, 404);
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
