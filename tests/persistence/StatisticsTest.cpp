// StatisticsTest.cpp -- the counters' store keys and defaults, their flushing, and totals over enabled games.
#include "persistence/Statistics.h"

#include <gtest/gtest.h>

#include <functional>

#include "persistence/PersistenceTestStore.h"
#include "platform/io/Prefs.h"

namespace qb {
namespace {

namespace Prefs = platform::Prefs;

// Each test drives the static Statistics functions and checks the result in two ways: through the
// Statistics getters and through raw Prefs reads under the literal stored key. The raw reads pin
// the key text, since counters already saved under a key would be lost to the program if that text
// changed. Reopen() goes between writing and checking where the values have to come back from the
// store. The fixture adds nothing to StoreFile.
class StatisticsTest : public testing::StoreFile {};

TEST_F(StatisticsTest, KeysReadStatisticsSkuSuffix) {
  EXPECT_EQ(Statistics::MakeKey("glim", "NumPlays"), "Statistics-glim-NumPlays");
  EXPECT_EQ(Statistics::MakeKey("qrv", "SecondsPlayed2"), "Statistics-qrv-SecondsPlayed2");
}

TEST_F(StatisticsTest, TalliesLandUnderTheStoredKeysAndSurviveARestart) {
  Statistics::TallySingleLaunch("glim");
  Statistics::TallySingleLaunch("glim");
  Statistics::TallySingleGameStart("glim");
  Statistics::TallySingleGameOver("glim");
  // Both amounts and their sum are exact in binary, so 12.5 + 0.25 gives 12.75 with no rounding,
  // and a tally that replaced the old value would leave 0.25.
  Statistics::TallySecondsPlayed("glim", 12.5f);
  Statistics::TallySecondsPlayed("glim", 0.25f);
  Reopen();
  // The default of -1 can't come from counting, so a missing or misspelled key shows up as -1 and
  // not as a believable zero.
  EXPECT_EQ(Prefs::GetInt("Statistics-glim-NumLaunches", -1), 2);
  EXPECT_EQ(Prefs::GetInt("Statistics-glim-NumPlays", -1), 1);
  EXPECT_EQ(Prefs::GetInt("Statistics-glim-NumGameOvers", -1), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Statistics-glim-SecondsPlayed2", -1), 12.75f);
  EXPECT_EQ(Statistics::GetNumLaunches("glim"), 2);
  EXPECT_FLOAT_EQ(Statistics::GetSecondsPlayed("glim"), 12.75f);
}

TEST_F(StatisticsTest, CountersWrittenByAnEarlierRunAreReadBackAndMissingOnesAreZero) {
  // These writes go past Statistics straight into the store, so the getters are tested on data
  // that no tally in this process produced.
  Prefs::SetInt("Statistics-pondrel-NumPlays", 7);
  Prefs::SetInt("Statistics-pondrel-NumGameOvers", 5);
  Prefs::SetFloat("Statistics-pondrel-SecondsPlayed2", 99.5f);
  Reopen();
  EXPECT_EQ(Statistics::GetNumStarts("pondrel"), 7);
  EXPECT_EQ(Statistics::GetNumGameOvers("pondrel"), 5);
  EXPECT_FLOAT_EQ(Statistics::GetSecondsPlayed("pondrel"), 99.5f);
  // NumLaunches is the one counter not written for this game, while "lurn" has no keys at all;
  // both cases must read as zero.
  EXPECT_EQ(Statistics::GetNumLaunches("pondrel"), 0);
  EXPECT_EQ(Statistics::GetNumStarts("lurn"), 0);
  EXPECT_FLOAT_EQ(Statistics::GetSecondsPlayed("lurn"), 0.0f);
}

TEST_F(StatisticsTest, BootCountStartsAtTenAndMenuVisitsAtZero) {
  // The default of 10 belongs to the getter, so the first increment stores 11, not 1.
  EXPECT_EQ(Statistics::BootCount(), 10);
  Statistics::SetBootCount(Statistics::BootCount() + 1);
  EXPECT_EQ(Statistics::BootCount(), 11);
  EXPECT_EQ(Statistics::MainmenuVisits(), 0);
  Statistics::SetMainmenuVisits(Statistics::MainmenuVisits() + 1);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("BootCount-20171029", -1), 11);
  EXPECT_EQ(Prefs::GetInt("MainmenuVisits-20171029", -1), 1);
}

TEST_F(StatisticsTest, EveryTallyAndCountWriteIsFlushedToTheDatabaseFile) {
  struct Case {
    const char* key;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"Statistics-glim-NumLaunches", [] { Statistics::TallySingleLaunch("glim"); }},
      {"Statistics-glim-NumPlays", [] { Statistics::TallySingleGameStart("glim"); }},
      {"Statistics-glim-NumGameOvers", [] { Statistics::TallySingleGameOver("glim"); }},
      {"Statistics-glim-SecondsPlayed2", [] { Statistics::TallySecondsPlayed("glim", 3); }},
      {"BootCount-20171029", [] { Statistics::SetBootCount(11); }},
      {"MainmenuVisits-20171029", [] { Statistics::SetMainmenuVisits(1); }},
  };
  // The check follows each write at once, because a later write's flush could otherwise carry an
  // earlier unflushed value to disk and hide the failure.
  for (const Case& c : cases) {
    c.write();
    EXPECT_TRUE(FlushedToDisk(c.key)) << c.key;
  }
}

TEST_F(StatisticsTest, TotalsCountOnlyTheEnabledGames) {
  Statistics::TallySingleGameStart("glim");
  Statistics::TallySingleGameStart("qrv");
  Statistics::TallySingleGameStart("qrv");
  Statistics::TallySingleGameOver("qrv");
  Statistics::TallySecondsPlayed("glim", 10);
  Statistics::TallySecondsPlayed("qrv", 2.5f);
  // A game hidden by the configuration still has counters from an earlier run.
  Prefs::SetInt("Statistics-moxtide-NumPlays", 100);
  Prefs::SetInt("Statistics-moxtide-NumGameOvers", 100);
  // The hidden game's numbers are far larger than the others, so including it by mistake is
  // obvious: the starts would come to 103 where 3 is expected.
  Prefs::SetFloat("Statistics-moxtide-SecondsPlayed2", 1000);

  EXPECT_EQ(Statistics::GetTotalNumStarts(), 0);  // no catalogue yet: nothing is enabled
  // The totals ask this replaceable function which games count. With glim and qrv enabled, starts
  // are 1 + 2, game overs 0 + 1 and seconds 10 + 2.5.
  Statistics::enabledSkus = [] { return std::vector<std::string>{"glim", "qrv"}; };
  EXPECT_EQ(Statistics::GetTotalNumStarts(), 3);
  EXPECT_EQ(Statistics::GetTotalNumGameOvers(), 1);
  EXPECT_FLOAT_EQ(Statistics::GetTotalSecondsPlayed(), 12.5f);
}

TEST(StatisticsText, TimeFormatterSwitchesToMinutesAtFiveMinutes) {
  // Both units drop the fraction and do not round: 299.9 stays "299s", and 359.9 / 60 is about
  // 5.998 yet gives "5m". The switch happens at exactly 300.
  const std::pair<float, const char*> cases[] = {{0, "0s"}, {299.9f, "299s"}, {300, "5m"}, {359.9f, "5m"}, {3600, "60m"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(Statistics::TimeFormatter(seconds), text) << seconds;
  // A play time read back from a damaged store can be beyond any integer type.
  const std::string huge = Statistics::TimeFormatter(6e20f);
  // 6e20 / 60 is 1e19, which has 20 digits, and the "m" makes 21 characters. Only the leading
  // digits are compared because a float can't hold 6e20 exactly.
  EXPECT_TRUE(huge.starts_with("10000000") && huge.ends_with("m") && huge.size() == 21) << huge;
}

}  // namespace
}  // namespace qb
