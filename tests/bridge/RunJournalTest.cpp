// RunJournalTest.cpp -- the run journal: its format's round trip and refusals, and every game's run replayed
// from its journal to the same outcome with the real library.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "bridge/RunJournal.h"
#include "bridge/dispatcher1.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/StaticState.h"
#include "support/JournalSession.h"
#include "support/RecordedJournal.h"
#include "wire/ProtocolText.h"

namespace qb {
namespace {

class RunJournalTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetStaticStateForTests(); }
  void TearDown() override { platform::ResetStaticStateForTests(); }
};

TEST_F(RunJournalTest, WhatIsRecordedReadsBackWithRepeatedStepsFolded) {
  RunJournal::Begin({.libraryBuild = "b1", .shellVersion = "0.1", .device = "pc", .width = 320, .height = 240,
                     .sku = "glim"});
  RunJournal::RecordCall2(int(D1OP2::TESTING1), "hello");
  RunJournal::RecordCall2(int(D1OP2::CLEAR_PARAMS), nullptr);
  RunJournal::RecordCall1(int(D1OP1::TOUCHINFO), -1);
  for (int i = 0; i < 100; ++i) {
    RunJournal::RecordCall1(int(D1OP1::HARDKEYS), 64);
    RunJournal::RecordCall1(int(D1OP1::ONEFRAME), 0);
  }
  RunJournal::RecordCall1(int(D1OP1::HARDKEYS), -123456789);
  const std::string bytes = RunJournal::Encoded();
  EXPECT_LT(bytes.size(), 80u) << "a hundred equal steps are one record";
  std::string error;
  const auto parsed = RunJournal::Parse(bytes, error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(parsed->header.sku, "glim");
  EXPECT_EQ(parsed->header.libraryBuild, "b1");
  EXPECT_EQ(parsed->header.width, 320);
  ASSERT_EQ(parsed->steps.size(), 3u);  // the first step, 99 repeats of the next, the open tail
  EXPECT_EQ(parsed->steps[0].calls.size(), 5u);
  EXPECT_EQ(parsed->steps[0].calls[0].text, "hello");
  EXPECT_EQ(parsed->steps[0].calls[2].argument, -1);
  EXPECT_EQ(parsed->steps[1].repeat, 99u);
  EXPECT_EQ(parsed->steps[2].calls[0].argument, -123456789);
}

// Ten steps of a journal of sku played with library build.
std::string TenSteps(const std::string& build, const std::string& sku) {
  RunJournal::Begin({.libraryBuild = build, .shellVersion = "", .device = "", .width = 0, .height = 0, .sku = sku});
  for (int i = 0; i < 10; ++i) {
    RunJournal::RecordCall1(int(D1OP1::HARDKEYS), i);
    RunJournal::RecordCall1(int(D1OP1::ONEFRAME), 0);
  }
  return RunJournal::Encoded();
}

TEST_F(RunJournalTest, ADamagedOrForeignJournalIsRefusedWithItsReason) {
  const std::string good = TenSteps(RunJournal::LibraryBuild(), "glim");
  {
    std::string error;
    ASSERT_TRUE(RunJournal::ParsePlayable(good, "glim", error)) << error;
  }
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated", [&] { return good.substr(0, good.size() - 9); }, "checksum"},
      {"a flipped byte", [&] { std::string b = good; b[b.size() / 2] ^= 0x10; return b; }, "checksum"},
      {"another version", [&] { std::string b = good; b[4] = 9; return b; }, "version 9"},
      {"not a journal", [] { return std::string("quillbox-input 1\nsize 320x240\n"); }, "not a run journal"},
      {"empty", [] { return std::string(); }, "not a run journal"},
      {"over the cap", [] { return "QBRJ" + std::string(RunJournal::kMaxFileBytes, 'x'); }, "larger"},
      {"another library build", [] { return TenSteps("b1", "glim"); }, "played with library build b1, not this one"},
      {"another game", [] { return TenSteps(RunJournal::LibraryBuild(), "brov"); }, "a run of brov, not of glim"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(RunJournal::ParsePlayable(c.make(), "glim", error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

// Every game played from its title with made-up presses, recorded, then replayed from the journal alone.
class RunJournalRealLibrary : public RunJournalTest {
 protected:
  void SetUp() override {
    RunJournalTest::SetUp();
    ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  }
  // Plays game number n for at most maxSteps steps or to its game over, recording. Returns the journal's bytes
  // and what the run came to.
  std::pair<std::string, RunOutcome> PlayRecorded(int n, int maxSteps) {
    testing::JournalSession session(n, "journal");
    RunOutcome live;
    uint32_t rng = 12345u + static_cast<uint32_t>(n);
    for (int step = 0; step < maxSteps && live.gameOverLine.empty(); ++step) {
      rng = rng * 1664525u + 1013904223u;
      const int keys = step % 16 < 2 ? HARDKEY::FIRE1 : static_cast<int>(rng >> 24) & 0x7E;
      if (step % 64 == 0) dispatcher1::entrypoint1(D1OP1::UNICODE, 13);
      const std::string answer = session.Step(keys, step % 32 == 0 ? 40 + 50 * 1000 : -1);
      ++live.frames;
      for (const std::string& command : protocol::Split(answer, ';'))
        if (command.starts_with("appevent:finishgame")) live.gameOverLine = command;
    }
    live.pictureHash = PictureHash();
    return {session.End(), live};
  }
  // The picture as Replay hashes it: the work buffer at the first resolution.
  static uint64_t PictureHash() {
    const std::string sizes = dispatcher1::entrypoint1(D1OP1::GETRESOLUTIONS, 0);  // "res:WxH;..."
    const size_t x = sizes.find('x');
    const int w = protocol::ParseInt(sizes.substr(4, x - 4)).value_or(0);
    const int h = protocol::ParseInt(sizes.substr(x + 1, sizes.find(';') - x - 1)).value_or(0);
    return testing::WorkBufferHash(w, h);
  }
};

TEST_F(RunJournalRealLibrary, EveryGamesRunReplaysFromItsJournalToTheSameOutcome) {
  const int games = protocol::ParseInt(dispatcher1::entrypoint1(D1OP1::GETMAXGAMES, 0).substr(4)).value_or(0);
  ASSERT_GT(games, 0);
  int gameOvers = 0;
  for (int n = 0; n < games; ++n) {
    const auto [bytes, live] = PlayRecorded(n, 30 * 60 * 3);
    std::string error;
    const auto journal = RunJournal::Parse(bytes, error);
    ASSERT_TRUE(journal) << "game " << n << ": " << error;
    // Replayed twice: each replay starts the game afresh from the same table, so both end on one picture.
    const RunOutcome liveAgain = RunJournal::Replay(*journal);
    const RunOutcome replayed = RunJournal::Replay(*journal);
    EXPECT_EQ(replayed.frames, live.frames) << "game " << n;
    EXPECT_EQ(replayed.gameOverLine, live.gameOverLine) << "game " << n;
    EXPECT_EQ(replayed.pictureHash, liveAgain.pictureHash) << "game " << n;
    EXPECT_EQ(replayed.pictureHash, live.pictureHash) << "game " << n << ": drawn at its end only, not as played";
    EXPECT_NE(replayed.pictureHash, 0u) << "game " << n;
    gameOvers += !live.gameOverLine.empty();
  }
  EXPECT_GT(gameOvers, 0) << "at least some runs reach their game over";
}

}  // namespace
}  // namespace qb
