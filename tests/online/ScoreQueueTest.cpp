// ScoreQueueTest.cpp -- the offline score queue: the newest kept when full, and a resent score stored once by the
// reference server.
#include "online/ScoreQueue.h"

#include <gtest/gtest.h>

#include <string>

#include "ReferenceServer.h"
#include "online/GlobalHighScoreTable.h"
#include "online/OnlineFixture.h"
#include "platform/io/Http.h"
#include "support/ServerThread.h"

namespace qb {
namespace {

using testing::Harness;
using testing::StepUntil;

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
  options.games = {"com.vexo.vexo1-qdx"};
  server::ReferenceServer reference(options);
  const int port = reference.BindToAnyPort("127.0.0.1");
  testing::ServerThread thread;  // closing the kept connection first lets the server stop at once
  thread.Start([&] { reference.Listen(); }, [&] { return reference.running(); }, [&] {
    platform::Http::Shutdown();
    reference.Stop();
  });
  testing::UseServer("http://127.0.0.1:" + std::to_string(port) + "/");

  // Sent, then (as if its answer had been lost) still queued and sent again.
  const platform::HttpForm form = {{"gameid", "com.vexo.vexo1-qdx"}, {"appevent", "Score:777"}, {"entryid", "e-1"}};
  for (int round = 0; round < 2; ++round) {
    ScoreQueue::Add(form);
    GlobalHighScoreTable::SendQueuedScores();
    ASSERT_TRUE(StepUntil(h, [&] { return ScoreQueue::Pending().empty(); }));
  }
  EXPECT_EQ(reference.store().TopScores(reference.games(), 10).rows.size(), 1u);
}

}  // namespace
}  // namespace qb
