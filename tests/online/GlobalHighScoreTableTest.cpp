// GlobalHighScoreTest.cpp -- the score wire format, the global table's posts, fetches and cache, and the
// offline queue: against a scripted server, and against the reference server for what it stores.
#include "online/GlobalHighScoreTable.h"

#include <gtest/gtest.h>

#include "ReferenceServer.h"
#include "wire/GlobalHighScoreEntry.h"
#include "online/ScoreQueue.h"
#include "online/OnlineFixture.h"
#include "platform/device/Device.h"
#include "platform/io/Http.h"
#include "platform/io/Log.h"

namespace qb {
namespace {

using testing::Harness;
using testing::HttpIdle;
using testing::ScriptedServer;
using testing::StepUntil;

TEST(GlobalHighScoreEntry, WireRepresentationWritesOnlyWhatIsGiven) {
  const struct {
    GlobalHighScoreEntry entry;
    const char* wire;
  } cases[] = {
      {{"glim", 1234, 5, 0}, "Score:1234 | Wave:5"},
      {{"glim", 900, 0, 0, "", GlobalHighScoreEntry::s_Comment_RetroactivelyReported}, "Score:900 | Comment:RetroactivelyReported"},
      {{"glim", 10, -1, 12.5f, "AB"}, "Score:10 | Time:12.5 | Extra:AB"},
      {{"glim", 7, 1, 0.1f, "", "hi"}, "Score:7 | Time:0.1 | Wave:1 | Comment:hi"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.entry.GetWireRepresentation(), c.wire);
}

TEST(GlobalHighScoreEntry, ReadingSkipsWhatItCannotRead) {
  const GlobalHighScoreEntry a = GlobalHighScoreEntry::FromWire("glim", "Score:50 | Wave:2 | Foo:bar");
  EXPECT_EQ(a.ModeID, "glim");
  EXPECT_EQ(a.Score, 50);
  EXPECT_EQ(a.Wave, 2);
  const GlobalHighScoreEntry b = GlobalHighScoreEntry::FromWire("g", "Score:5 | Comment:a:b |  | Time:2.5 | Score:6");
  EXPECT_EQ(b.Comment, "");  // a value with a colon is lost
  EXPECT_EQ(b.Score, 6);     // a repeated key takes its last value
  EXPECT_FLOAT_EQ(b.Time, 2.5f);
  const GlobalHighScoreEntry c = GlobalHighScoreEntry::FromWire("g", "Score:abc | Wave:99999999999 | Extra:x y");
  EXPECT_EQ(c.Score, 0);
  EXPECT_EQ(c.Wave, 0);
  EXPECT_EQ(c.Extra, "x y");
  EXPECT_EQ(GlobalHighScoreEntry::FromWire("g", "<html>portal</html>").Score, 0);
  EXPECT_EQ(GlobalHighScoreEntry::FromWire("g", "Score:1234\n").Score, 1234);  // a peer may end its answer so
  EXPECT_EQ(GlobalHighScoreEntry::FromWire("g", "Score:1 | Extra:AB\r\n").Extra, "AB");
  EXPECT_EQ(GlobalHighScoreEntry("g", 3, 4, 1.25f, "ex").ToString(), "[GlobalHighScoreEntry/Score:3/Time:1.2s/Wave:4/Extra:ex]");
}

TEST(GlobalHighScoreTable, GameIdHasTheAppPrefixAndNoSpaces) {
  EXPECT_EQ(GlobalHighScoreTable::MakeGameID("pondrel"), "com.vexo.vexo1-pondrel");
  EXPECT_EQ(GlobalHighScoreTable::MakeGameID("my game"), "com.vexo.vexo1-my_game");
}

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
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/logscore") == 1 && HttpIdle(); }));
  const auto fields = server.Seen()[0].fields;
  EXPECT_EQ(fields.at("gameid"), "com.vexo.vexo1-glim");
  EXPECT_EQ(fields.at("platform"), "LinuxPlayer(320x240x96)");
  EXPECT_EQ(fields.at("builddate").size(), 13u);
  EXPECT_GE(fields.at("userid").size(), 16u);
  EXPECT_EQ(fields.at("appevent"), "Score:1234 | Wave:5");
  EXPECT_EQ(fields.at("entryid").size(), 36u);
  EXPECT_TRUE(ScoreQueue::Pending().empty());
}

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
  EXPECT_FALSE(GlobalHighScoreTable::GetGlobalHighScore(glim));
  EXPECT_FALSE(GlobalHighScoreTable::GetGlobalHighScore(glim));
  ASSERT_TRUE(StepUntil(h, [&] { return GlobalHighScoreTable::GetGlobalHighScore(glim).has_value(); }));
  EXPECT_EQ(GlobalHighScoreTable::GetGlobalHighScore(glim)->Score, 5000);
  EXPECT_EQ(server.Count("/getbestx"), 1);
  EXPECT_EQ(server.Seen()[0].fields.at("gameid"), "com.vexo.vexo1-glim");

  GlobalHighScoreTable::ReportScore({"glim", 6000});
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/logscore") == 1 && HttpIdle(); }));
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
  h.Step(2);
  EXPECT_FALSE(GlobalHighScoreTable::GetGlobalHighScore(brov));
  EXPECT_EQ(server.Count("/getbestx"), 1);
  int called = 0;
  server.AnswerText("/getbestx", "down", 500);
  GlobalHighScoreTable::SimpleUpdateGlobalHighScore(brov, [&](const GlobalHighScoreEntry&) { ++called; });
  ASSERT_TRUE(StepUntil(h, [&] { return server.Count("/getbestx") == 2 && HttpIdle(); }));
  h.Step(2);
  EXPECT_EQ(called, 0);
}

TEST_F(GlobalHighScoreTableTest, InsideTheEditorNothingIsPostedAndFetchesAreLogged) {
  platform::Device::SetPlatformKind(platform::PlatformKind::WindowsEditor);
  server.AnswerText("/getbestx", "Score:9");
  platform::Log::Capture log;
  GlobalHighScoreTable::ReportScore({"glim", 100});
  GlobalHighScoreTable::SimpleUpdateGlobalHighScore({"glim", 0}, nullptr);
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
  const std::string entryId = ScoreQueue::EntryIdOf(ScoreQueue::Pending()[0]);

  ScriptedServer later;
  later.AnswerText("/logscore", "stored\n");
  testing::UseServer(later.Base());
  GlobalHighScoreTable::SendQueuedScores();
  GlobalHighScoreTable::SendQueuedScores();  // one pass at a time
  ASSERT_TRUE(StepUntil(h, [&] { return ScoreQueue::Pending().empty(); }));
  GlobalHighScoreTable::SendQueuedScores();
  h.Step(5);
  ASSERT_EQ(later.Count("/logscore"), 1);
  EXPECT_EQ(later.Seen()[0].fields.at("entryid"), entryId);
  EXPECT_EQ(later.Seen()[0].fields.at("appevent"), "Score:4321 | Wave:2");
}

TEST_F(GlobalHighScoreTableTest, WhatStaysQueuedDependsOnTheAnswer) {
  const struct {
    int status;
    bool kept;
  } cases[] = {{200, false}, {400, false}, {404, false}, {429, true}, {500, true}, {503, true}};
  for (const auto& c : cases) {
    server.AnswerText("/logscore", "answer", c.status);
    GlobalHighScoreTable::ReportScore({"glim", 10});
    ASSERT_TRUE(StepUntil(h, HttpIdle));
    h.Step(2);
    EXPECT_EQ(ScoreQueue::Pending().size(), c.kept ? 1u : 0u) << c.status;
    for (const auto& form : ScoreQueue::Pending()) ScoreQueue::Remove(ScoreQueue::EntryIdOf(form));
  }
}

TEST(ScoreQueue, KeepsTheNewestWhenFull) {
  Harness h{{.width = 64, .height = 64}};
  for (size_t i = 0; i < ScoreQueue::kCapacity + 2; ++i)
    ScoreQueue::Add({{"appevent", "Score:" + std::to_string(i + 1)}, {"entryid", "id" + std::to_string(i)}});
  const auto pending = ScoreQueue::Pending();
  ASSERT_EQ(pending.size(), ScoreQueue::kCapacity);
  EXPECT_EQ(ScoreQueue::EntryIdOf(pending.front()), "id2");
  EXPECT_EQ(ScoreQueue::EntryIdOf(pending.back()), "id" + std::to_string(ScoreQueue::kCapacity + 1));
}

// The reference server and the queue together: a post that arrived but whose answer was lost goes again and
// is stored once.
TEST(ScoreQueueWithReferenceServer, ResentScoreIsStoredOnce) {
  Harness h{{.width = 64, .height = 64}};
  server::ReferenceServer::Options options;
  options.store = h.dataDir() + "/server.sqlite3";
  server::ReferenceServer reference(options);
  const int port = reference.BindToAnyPort("127.0.0.1");
  std::thread thread([&] { reference.Listen(); });
  testing::UseServer("http://127.0.0.1:" + std::to_string(port) + "/");

  // Sent, then (as if its answer had been lost) still queued and sent again.
  const platform::HttpForm form = {{"gameid", "com.vexo.vexo1-qdx"}, {"appevent", "Score:777"}, {"entryid", "e-1"}};
  for (int round = 0; round < 2; ++round) {
    ScoreQueue::Add(form);
    GlobalHighScoreTable::SendQueuedScores();
    ASSERT_TRUE(StepUntil(h, [&] { return ScoreQueue::Pending().empty(); }));
  }
  EXPECT_EQ(reference.store().TopScores(10).size(), 1u);

  platform::Http::Shutdown();  // closes the kept connection, so the server stops at once
  reference.Stop();
  thread.join();
}

}  // namespace
}  // namespace qb
