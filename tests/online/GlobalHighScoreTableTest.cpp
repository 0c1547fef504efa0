// GlobalHighScoreTableTest.cpp -- the global table against a scripted server: its posts, fetches and cache, and
// what stays queued.
#include "online/GlobalHighScoreTable.h"

#include <gtest/gtest.h>

#include "online/OnlineFixture.h"
#include "online/ScoreQueue.h"
#include "platform/device/Device.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"
#include "support/ImageBytes.h"
#include "wire/Base64.h"
#include "wire/GlobalHighScoreEntry.h"

namespace qb {
namespace {

using testing::Harness;
using testing::HttpIdle;
using testing::ScriptedServer;
using testing::StepUntil;

// The id is a fixed prefix plus the sku, with spaces turned into underscores, so "my game" ends in
// "my_game". The same id is sent as gameid and is the key of the cache returned by Bests.
TEST(GlobalHighScoreTable, GameIdHasTheAppPrefixAndNoSpaces) {
  EXPECT_EQ(GlobalHighScoreTable::MakeGameID("pondrel"), "com.vexo.vexo1-pondrel");
  EXPECT_EQ(GlobalHighScoreTable::MakeGameID("my game"), "com.vexo.vexo1-my_game");
}

// Each test calls the table as the app would and steps frames until the scripted server has seen
// the request and the clients are idle. A reported score is put in ScoreQueue as a form and
// posted; the answer decides whether the form leaves the queue. The clients get the server's
// address in the constructor's body, when both the server and the harness exist.
class GlobalHighScoreTableTest : public ::testing::Test {
 protected:
  GlobalHighScoreTableTest() { testing::UseServer(server.Base()); }

  ScriptedServer server;
  Harness h{{.width = 320, .height = 240}};
  platform::Log::Capture quiet;  // the clients' lines; a test that asserts some holds its own capture
};

TEST_F(GlobalHighScoreTableTest, PostCarriesTheFiveFieldsAndAnEntryId) {
  server.AnswerText("/logscore", "stored\n");
  GlobalHighScoreTable::ReportScore({"glim", 1234, 5});
  // The count rises when the server sees the post, which is before the app has handled the answer.
  // The check of the empty queue needs both, hence the wait for idle.
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/logscore") == 1 && HttpIdle(); }));
  const auto fields = server.Seen()[0].fields;
  EXPECT_EQ(fields.at("gameid"), "com.vexo.vexo1-glim");
  // The first two numbers are the harness's screen size, so changing that size changes this text.
  EXPECT_EQ(fields.at("platform"), "LinuxPlayer(320x240x96)");
  // The build date, user id and entry id are checked by length alone, as this test does not fix
  // their values.
  EXPECT_EQ(fields.at("builddate").size(), 13u);
  EXPECT_GE(fields.at("userid").size(), 16u);
  EXPECT_EQ(fields.at("appevent"), "Score:1234 | Wave:5");
  EXPECT_EQ(fields.at("entryid").size(), 36u);
  EXPECT_TRUE(ScoreQueue::Pending().empty());
}

// Zero and negative scores are dropped before the queue as well as before the network; a queued
// one would otherwise go out with a later pass.
TEST_F(GlobalHighScoreTableTest, NoScoreNoPost) {
  GlobalHighScoreTable::ReportScore({"glim", 0});
  GlobalHighScoreTable::ReportScore({"glim", -5});
  h.Step(3);
  EXPECT_EQ(platform::Http::PendingCount(), 0);
  EXPECT_TRUE(ScoreQueue::Pending().empty());
}

TEST_F(GlobalHighScoreTableTest, BestIsFetchedOnceAndDroppedByTheNextPost) {
  server.AnswerText("/getbestx", "Score:5000 | Wave:7");
  server.AnswerText("/logscore", "stored\n");
  const GlobalHighScoreEntry glim{"glim", 0};
  // The first call starts the fetch and returns nothing yet. The second comes before the answer
  // and must not start another, which the count of 1 below confirms.
  EXPECT_FALSE(GlobalHighScoreTable::GetGlobalHighScore(glim));
  EXPECT_FALSE(GlobalHighScoreTable::GetGlobalHighScore(glim));
  ASSERT_TRUE(StepUntil(h, [&] { return GlobalHighScoreTable::GetGlobalHighScore(glim).has_value(); }));
  EXPECT_EQ(GlobalHighScoreTable::GetGlobalHighScore(glim)->Score, 5000);
  EXPECT_EQ(server.Count("/getbestx"), 1);
  EXPECT_EQ(server.Seen()[0].fields.at("gameid"), "com.vexo.vexo1-glim");

  GlobalHighScoreTable::ReportScore({"glim", 6000});
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/logscore") == 1 && HttpIdle(); }));
  // The cache is looked at directly, because GetGlobalHighScore would itself start the fetch that
  // the next lines are about.
  EXPECT_FALSE(GlobalHighScoreTable::Bests().contains("com.vexo.vexo1-glim"));
  GlobalHighScoreTable::GetGlobalHighScore(glim);
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/getbestx") == 2; }));
}

// A failed fetch, or a portal page instead of an answer, leaves nothing cached and asks no more.
TEST_F(GlobalHighScoreTableTest, FailedOrHtmlFetchCachesNothing) {
  server.AnswerText("/getbestx", "<html><body>Sign in to the hotel wifi</body></html>");
  const GlobalHighScoreEntry brov{"brov", 0};
  GlobalHighScoreTable::GetGlobalHighScore(brov);
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/getbestx") == 1 && HttpIdle(); }));
  // Extra frames, so that a late reaction to the answer would show before the checks.
  h.Step(2);
  // Asking again after the failed fetch returns nothing and sends nothing, so the count stays at
  // 1.
  EXPECT_FALSE(GlobalHighScoreTable::GetGlobalHighScore(brov));
  EXPECT_EQ(server.Count("/getbestx"), 1);
  int called = 0;
  server.AnswerText("/getbestx", "down", 500);
  // This call does fetch again, which takes the count to 2. Its callback runs only for a usable
  // answer, so the 500 leaves called at 0.
  GlobalHighScoreTable::SimpleUpdateGlobalHighScore(brov, [&](const GlobalHighScoreEntry&) { ++called; });
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/getbestx") == 2 && HttpIdle(); }));
  h.Step(2);
  EXPECT_EQ(called, 0);
}

TEST_F(GlobalHighScoreTableTest, InsideTheEditorNothingIsPostedAndFetchesAreLogged) {
  // In the editor a score is neither posted nor queued, while fetches still go out. The null
  // callback shows that a caller may ask without wanting the result.
  platform::Device::SetPlatformKind(platform::PlatformKind::WindowsEditor);
  server.AnswerText("/getbestx", "Score:9");
  platform::Log::Capture log;
  GlobalHighScoreTable::ReportScore({"glim", 100});
  GlobalHighScoreTable::SimpleUpdateGlobalHighScore({"glim", 0}, nullptr);
  // Once the later fetch has been answered, a post from the earlier ReportScore would have had its
  // chance to arrive.
  ASSERT_TRUE(StepUntil(h, [&] { return log.Contains("WWW Ok!: Score:9"); }));
  EXPECT_EQ(server.Count("/logscore"), 0);
  EXPECT_TRUE(ScoreQueue::Pending().empty());
}

// Beyond the wire protocol: scores made without a server wait in the preferences store and go later.
TEST_F(GlobalHighScoreTableTest, ScoreWithoutAServerWaitsAndIsSentLaterOnce) {
  server.Stop();  // refused from now on
  GlobalHighScoreTable::ReportScore({"glim", 4321, 2});
  ASSERT_TRUE(StepUntil(h, HttpIdle));
  h.Step(2);
  ASSERT_EQ(ScoreQueue::Pending().size(), 1u);
  // The id is made once and kept with the queued form. The resend must carry the same one, so that
  // a server which already has the score can tell.
  const std::string entryId = ScoreQueue::EntryIdOf(ScoreQueue::Pending()[0]);

  ScriptedServer later;
  later.AnswerText("/logscore", "stored\n");
  testing::UseServer(later.Base());
  // The second call falls into the running pass and adds nothing, and the third, below, finds an
  // empty queue. Three calls therefore make one post.
  GlobalHighScoreTable::SendQueuedScores();
  GlobalHighScoreTable::SendQueuedScores();  // one pass at a time
  ASSERT_TRUE(StepUntil(h, [&] { return ScoreQueue::Pending().empty(); }));
  GlobalHighScoreTable::SendQueuedScores();
  h.Step(5);
  ASSERT_EQ(later.Count("/logscore"), 1);
  EXPECT_EQ(later.Seen()[0].fields.at("entryid"), entryId);
  EXPECT_EQ(later.Seen()[0].fields.at("appevent"), "Score:4321 | Wave:2");
}

// Only the server's own acknowledgement delivers a score; a portal's page, a picture or a redirect keep it.
TEST_F(GlobalHighScoreTableTest, WhatStaysQueuedDependsOnTheAnswer) {
  // A score leaves the queue on a short plain-text acknowledgement, on an empty 204, or on a final
  // refusal such as 400 or 404. It stays after 302, 429, 500 and 503, where a later try may
  // succeed, and after a 200 whose type or body is not the server's own. The body with a zero byte
  // needs its explicit length of 6, or the string would end after "st".
  const struct {
    int status;
    const char* type;
    std::string body;
    bool kept;
  } cases[] = {
      {200, "text/plain; charset=utf-8", "stored\n", false},
      {200, "text/plain", "already stored\n", false},
      {204, "text/plain", "", false},
      {200, "text/html", "<html><body>Sign in to the hotel wifi</body></html>", true},
      {200, "text/plain", "<html><body>Sign in</body></html>", true},
      {200, "image/png", testing::PictureBytes(2, 2), true},
      {200, "text/plain", std::string(2000, 'x'), true},
      {200, "text/plain", std::string("st\0red", 6), true},
      {302, "text/plain", "", true},
      {400, "text/plain", "appevent holds no positive Score\n", false},
      {404, "text/plain", "", false},
      {429, "text/plain", "too many requests\n", true},
      {500, "text/plain", "", true},
      {503, "text/plain", "", true},
  };
  // The redirect's target would acknowledge the score, so a client that followed it would drop the
  // form and raise this path's count.
  server.AnswerText("/stored", "stored\n");
  for (const auto& c : cases) {
    // The handler is replaced for each case, and the wait for idle below ends before the next case
    // replaces it again.
    server.Answer("/logscore", [&c, this](const httplib::Request&, httplib::Response& res) {
      res.status = c.status;
      if (c.status == 302) res.set_header("Location", server.Base() + "stored");
      res.set_content(c.body, c.type);
    });
    GlobalHighScoreTable::ReportScore({"glim", 10});
    ASSERT_TRUE(StepUntil(h, HttpIdle));
    h.Step(2);
    EXPECT_EQ(ScoreQueue::Pending().size(), c.kept ? 1u : 0u) << c.status << " " << c.type << " " << c.body.substr(0, 40);
    // Kept forms are removed by hand so that the next case starts with an empty queue and its
    // count of 1 or 0 is its own.
    for (const auto& form : ScoreQueue::Pending()) ScoreQueue::Remove(ScoreQueue::EntryIdOf(form));
  }
  EXPECT_EQ(server.Count("/stored"), 0) << "a redirected post is not followed";
}

TEST_F(GlobalHighScoreTableTest, AQueuedScoreIsLoggedAsSentOnlyWhenDelivered) {
  // With the server stopped both posts fail, which leaves two forms queued for the pass below.
  server.Stop();
  GlobalHighScoreTable::ReportScore({"glim", 4321, 2});
  GlobalHighScoreTable::ReportScore({"brov", 99, 1});
  ASSERT_TRUE(StepUntil(h, HttpIdle));
  ASSERT_EQ(ScoreQueue::Pending().size(), 2u);
  ScriptedServer portal;
  portal.Answer("/logscore", [](const httplib::Request&, httplib::Response& res) {
    // The page goes out with status 200, so a client that logged success by status alone would
    // claim the score was sent.
    res.set_content("<html><body>Sign in</body></html>", "text/html");
  });
  testing::UseServer(portal.Base());
  platform::Log::Capture log;
  GlobalHighScoreTable::SendQueuedScores();
  ASSERT_TRUE(StepUntil(h, [&] { return portal.Count("/logscore") == 1 && HttpIdle(); }));
  h.Step(2);
  EXPECT_EQ(ScoreQueue::Pending().size(), 2u);
  EXPECT_FALSE(log.Contains("sent queued score"));
  EXPECT_TRUE(log.Contains("not the server's acknowledgement (text/html)"));
}

// A score's run follows it to logrun under its entry id once the score is acknowledged, and leaves the queue and
// the data folder; a refused score takes its run with it, unsent.
TEST_F(GlobalHighScoreTableTest, RunFollowsItsAcknowledgedScoreAndGoesWithARefusedOne) {
  server.AnswerText("/logscore", "stored\n");
  server.AnswerText("/logrun", "stored\n");
  // The explicit length keeps the zero byte, at which a plain literal would end. That byte and
  // 0xff are not text, so the journal only survives if its encoding for the form field is undone
  // exactly.
  const std::string journal("QBRJ\x01\x00\xff bytes", 12);
  const std::string gameOver = "finishgame,sku=glim,score=1234,wave=5";
  GlobalHighScoreTable::ReportScore({"glim", 1234, 5}, {journal, gameOver});
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/logrun") == 1 && HttpIdle(); }));
  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 2u);
  // The score must come first: its acknowledgement is what releases the run, and both carry the
  // same entry id.
  ASSERT_EQ(seen[0].path, "/logscore");
  const std::string entryId = seen[0].fields.at("entryid");
  EXPECT_EQ(seen[1].fields.at("entryid"), entryId);
  EXPECT_EQ(seen[1].fields.at("userid"), seen[0].fields.at("userid"));
  EXPECT_EQ(seen[1].fields.at("gameover"), gameOver);
  EXPECT_EQ(wire::Base64UrlDecode(seen[1].fields.at("journal")), journal);
  EXPECT_TRUE(ScoreQueue::PendingRuns().empty());
  // The run is kept as a file named after the entry id, so delivery has to clear the file as well
  // as the queue's list.
  EXPECT_FALSE(platform::DataFolder::Exists(ScoreQueue::RunFileName(entryId)));

  server.AnswerText("/logscore", "no such game\n", 400);
  // The 400 is final, so the score leaves the queue and its run is dropped without a request; the
  // logrun count stays at 1 from the first half.
  GlobalHighScoreTable::ReportScore({"glim", 99}, {journal, gameOver});
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/logscore") == 2 && HttpIdle(); }));
  h.Step(2);
  EXPECT_EQ(server.Count("/logrun"), 1);
  EXPECT_TRUE(ScoreQueue::PendingRuns().empty());
  // Index 2 is the refused score: requests 0 and 1 were the first score and its run.
  EXPECT_FALSE(platform::DataFolder::Exists(ScoreQueue::RunFileName(server.Seen()[2].fields.at("entryid"))));
}

}  // namespace
}  // namespace qb
