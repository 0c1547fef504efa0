// RunJournalPlayerTest.cpp -- a journal played back one step at a time with the real library: the same
// pictures step by step as the recorded run, folded steps counted out, a rewind that starts the run afresh,
// and a recording that runs meanwhile taking down the same journal again.
#include "bridge/RunJournalPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/dispatcher1.h"
#include "platform/io/NativeLibrary.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

constexpr int kGlim = 0;  // the library's first game, at its first resolution: 160 x 200
constexpr size_t kPictureBytes = 160u * 200u;
constexpr int kSteps = 400;

uint64_t PictureHash() {
  const unsigned char* picture = platform::NativeLibrary::CallGetKpWorkBuf();
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; picture && i < kPictureBytes; ++i) h = (h ^ picture[i]) * 1099511628211ull;
  return h;
}

class RunJournalPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetStaticStateForTests();
    ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  }
  void TearDown() override { platform::ResetStaticStateForTests(); }

  // A run of game 0 started from its title, with keys held for stretches (so steps fold) and the picture
  // hash of every step; returns the journal's bytes.
  std::string Record(std::vector<uint64_t>& pictures) {
    RunJournalHeader header;
    header.libraryBuild = RunJournal::LibraryBuild();
    header.sku = "glim";
    RunJournal::Begin(header);
    dispatcher1::entrypoint1(D1OP1::SETGAMENO, kGlim);
    dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, 0);
    dispatcher1::entrypoint1(D1OP1::RESET, 1);
    dispatcher1::entrypoint1(D1OP1::GAIN, 0);
    for (int step = 0; step < kSteps; ++step) {
      dispatcher1::entrypoint1(D1OP1::HARDKEYS, step % 40 < 20 ? HARDKEY::LEFT | HARDKEY::FIRE1 : HARDKEY::RIGHT);
      dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
      pictures.push_back(PictureHash());
    }
    std::string bytes = RunJournal::Encoded();
    RunJournal::End();
    return bytes;
  }
};

TEST_F(RunJournalPlayerTest, EachStepShowsThePictureOfTheSameStepInTheRecordedRun) {
  std::vector<uint64_t> recorded;
  const std::string bytes = Record(recorded);
  std::string error;
  const auto journal = RunJournal::Parse(bytes, error);
  ASSERT_TRUE(journal) << error;
  ASSERT_LT(journal->steps.size(), static_cast<size_t>(kSteps)) << "held keys fold steps";
  RunJournalPlayer player(*journal);
  EXPECT_EQ(player.Steps(), kSteps);
  for (int pass = 0; pass < 2; ++pass) {  // the second pass after a rewind: the run starts afresh
    for (int step = 0; step < kSteps; ++step) {
      ASSERT_TRUE(player.Step()) << "step " << step;
      ASSERT_EQ(PictureHash(), recorded[step]) << "pass " << pass << ", step " << step;
    }
    EXPECT_TRUE(player.Done());
    EXPECT_FALSE(player.Step());
    EXPECT_EQ(player.StepsPlayed(), kSteps);
    player.Rewind();
    EXPECT_EQ(player.StepsPlayed(), 0);
  }
  EXPECT_NE(recorded.front(), recorded.back());
}

TEST_F(RunJournalPlayerTest, ARecordingRunningMeanwhileTakesDownTheSameJournal) {
  std::vector<uint64_t> recorded;
  const std::string bytes = Record(recorded);
  std::string error;
  const auto journal = RunJournal::Parse(bytes, error);
  ASSERT_TRUE(journal) << error;
  RunJournal::Begin(journal->header);
  RunJournalPlayer player(*journal);
  while (!player.Done()) player.Step();
  EXPECT_EQ(RunJournal::Encoded(), bytes);
}

}  // namespace
}  // namespace qb
