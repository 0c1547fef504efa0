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
#include "support/RecordedJournal.h"

namespace qb {
namespace {

constexpr int kGlim = 0;  // the library's first game, at its first resolution: 160 x 200
constexpr int kSteps = 400;

class RunJournalPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetStaticStateForTests();
    ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  }
  void TearDown() override { platform::ResetStaticStateForTests(); }
  static uint64_t PictureHash() { return testing::WorkBufferHash(160, 200); }
  static std::string Record(std::vector<uint64_t>& pictures) {
    testing::RecordedJournal run = testing::RecordJournal(kGlim, "glim", 160, 200, kSteps);
    pictures = run.pictures;
    return run.bytes;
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
