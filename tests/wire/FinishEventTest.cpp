// FinishEventTest.cpp -- the finish event's text read into its fields, the same for the leaderboards and the
// kept best runs.
#include "wire/FinishEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace qb {
namespace {

TEST(FinishEventTest, ReadsEachKeyAndDefaultsWhatIsMissingOrBroken) {
  const struct {
    const char* text;
    const char* sku;
    int score, wave, minreport;
  } cases[] = {
      {"finishgame,sku=lurn,score=1200,wave=3", "lurn", 1200, 3, 0},
      {"appevent:finishgame,wave=2,minreport=500,score=90,sku=glim", "glim", 90, 2, 500},
      {"finishgame", "", -1, -1, 0},
      {"finishgame,sku=qdx,score=abc,wave=,minreport=x", "qdx", -1, -1, 0},
      // Keys are whole parts: a longer key holding "score=" is not the score, nor is a part with two "=".
      {"finishgame,sku=brov,hiscore=900,score=5=6,maxwave=7", "brov", -1, -1, 0},
      {"finishgame,sku=zess,score=-4,wave= 3", "zess", -4, -1, 0},
  };
  for (const auto& c : cases) {
    const FinishEvent event = ReadFinishEvent(c.text);
    EXPECT_EQ(event.sku, c.sku) << c.text;
    EXPECT_EQ(event.score, c.score) << c.text;
    EXPECT_EQ(event.wave, c.wave) << c.text;
    EXPECT_EQ(event.minreport, c.minreport) << c.text;
  }
}

std::vector<std::string> g_parts;

TEST(FinishEventTest, HandsEveryPartToTheWatcherInOrder) {
  g_parts.clear();
  ReadFinishEvent("finishgame,sku=lurn,,foo=bar=baz", [](std::string_view part) { g_parts.emplace_back(part); });
  EXPECT_EQ(g_parts, (std::vector<std::string>{"finishgame", "sku=lurn", "", "foo=bar=baz"}));
}

}  // namespace
}  // namespace qb
