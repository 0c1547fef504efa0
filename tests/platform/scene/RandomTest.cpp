// RandomTest.cpp -- seeded sequences repeat, the run seed repeats GUIDs too, ranges keep their bounds, background
// draws leave the game sequence alone, GUIDs are well-formed and distinct.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/scene/Random.h"

namespace qb::platform {
namespace {

TEST(Random, SameSeedSameSequenceAndRangesStayInBounds) {
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) out.push_back(float(Random::Range(0, 1000)) + Random::value());
    return out;
  };
  Random::InitState(42);
  const auto first = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);

  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int n = Random::Range(-2, 3);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3);  // the upper bound of the integer range is exclusive
    seen.insert(n);
    const float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(Random::Range(7, 7), 7);
  EXPECT_EQ(Random::Range(7, 3), 7);
}

TEST(Random, TheRunSeedRepeatsBothTheNumbersAndTheGuids) {
  auto draw = [] { return std::to_string(Random::Range(0, 1 << 30)) + " " + Random::NewGuid() + " " + Random::NewGuid(); };
  Random::SeedRun(18446744073709551557ull);
  EXPECT_EQ(Random::runSeed(), 18446744073709551557ull);
  const std::string first = draw();
  Random::SeedRun(18446744073709551557ull);
  EXPECT_EQ(draw(), first);
  Random::SeedRun(18446744073709551557ull ^ (1ull << 63));  // the seed's high half counts too
  EXPECT_NE(draw(), first);
}

// A wait drawn when a server's answer happens to arrive must not shift what the game sequence gives a replay.
TEST(Random, BackgroundDrawsLeaveTheGameSequenceAsItWas) {
  Random::SeedRun(5);
  const int first = Random::Range(0, 1 << 30);
  Random::SeedRun(5);
  for (int i = 0; i < 3; ++i) {
    const int wait = Random::BackgroundRange(30, 100);
    ASSERT_GE(wait, 30);
    ASSERT_LT(wait, 100);
  }
  EXPECT_EQ(Random::Range(0, 1 << 30), first);
}

TEST(Random, GuidsAreVersionFourTextAndDoNotRepeatAfterReseeding) {
  const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> ids;
  for (int i = 0; i < 100; ++i) {
    Random::InitState(1);  // seeding the game sequence must not make identifiers repeat
    const std::string id = Random::NewGuid();
    EXPECT_TRUE(std::regex_match(id, shape)) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 100u);
}

}  // namespace
}  // namespace qb::platform
