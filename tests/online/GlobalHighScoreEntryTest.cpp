// GlobalHighScoreEntryTest.cpp -- the score wire format: writing only what is given, reading past what it cannot read.
#include "wire/GlobalHighScoreEntry.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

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

}  // namespace
}  // namespace qb
