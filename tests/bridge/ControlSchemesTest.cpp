// ControlSchemesTest.cpp -- the scheme catalogue: its order and numbers, look-ups by name and number,
// requirement matching and the tall-screen remap.
#include "bridge/ControlSchemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"

namespace qb {
namespace {

// The catalogue as the saved scheme numbers know it.
const char* const kSortedNames[] = {
    "absfull",  "abshalf",     "analog+2",    "arcfull",  "archalf",   "dpad2",     "dpad2+1",   "dpad2+2",
    "dpad4",    "dpad4+1",     "dpad4+2",     "dpad4big+2", "dpad8",   "dpad8+1",   "dpad8+2",   "dpad8big+2",
    "edge2",    "edge2+du",    "edge2+ud",    "f12vert",  "horizud",   "keypad",    "keypad+1",  "keypad+2",
    "keypadbig+2", "legacy",   "lr",          "lr1",      "lr21",      "lunar1",    "lunar2",    "none",
    "strk-lr",  "strk-lr+1",   "strk-lr+2",   "tank1",    "udonly",    "v-analog",  "vab8+1",    "vab8+2",
    "vab8fullwidth", "versus3"};

// Numbers are walked upwards, so the names come back in catalogue order and the lists expected
// below have to be written in that order too.
std::vector<std::string> Supporting(const std::string& requirements) {
  std::vector<std::string> names;
  for (int which = 0; which < ControlSchemes::Count(); ++which)
    if (ControlSchemes::SchemeFullySupports(which, requirements)) names.push_back(ControlSchemes::GetName(which));
  return names;
}

TEST(ControlSchemes, CatalogueIsSortedOrdinallyAndNumberedByPosition) {
  // Both counts are asserted, not just expected: the loop after them indexes kSortedNames up to
  // 41, so a shorter table has to stop the test before it is read past its end.
  ASSERT_EQ(ControlSchemes::Count(), 42);
  ASSERT_EQ(std::size(kSortedNames), 42u);
  for (int which = 0; which < 42; ++which) EXPECT_EQ(ControlSchemes::GetName(which), kSortedNames[which]) << which;
  EXPECT_LT(ControlSchemes::CompareNames("dpad4+2", "dpad4-"), 0);  // "+" before "-"
  EXPECT_LT(ControlSchemes::CompareNames("dpad4-", "dpad40"), 0);   // "-" before digits
  EXPECT_LT(ControlSchemes::CompareNames("dpad49", "dpad4a"), 0);   // digits before letters
  EXPECT_LT(ControlSchemes::CompareNames("lr", "lr1"), 0);          // a name before the longer ones it begins
  EXPECT_EQ(ControlSchemes::CompareNames("lr1", "lr1"), 0);
  // Positions count from zero: absfull is 0, abshalf 1 and analog+2 is 2. Inserting a name
  // anywhere but at the end shifts the numbers after it, and saved scheme numbers with them.
  EXPECT_EQ(ControlSchemes::GetScheme(2)->keys, "LRUD2axy");
  EXPECT_EQ(ControlSchemes::GetScheme(16)->keys, "L1");  // edge2's letters are data, whatever its layout shows
}

TEST(ControlSchemes, LookUpsByNameAndNumber) {
  EXPECT_EQ(ControlSchemes::FindControlScheme("DPAD4+2"), 10);  // case is ignored
  EXPECT_EQ(ControlSchemes::FindControlScheme(""), 25);         // no name: legacy
  EXPECT_EQ(ControlSchemes::FindControlScheme("joystick"), 0);  // unknown: absfull
  EXPECT_EQ(ControlSchemes::FindControlScheme("versus3"), 41);
  // 42 and -1 lie just outside the valid range 0 to 41. Such a number yields an empty name and a
  // null scheme, and it supports nothing, not even the empty requirement that each valid scheme
  // meets.
  EXPECT_EQ(ControlSchemes::GetName(42), "");
  EXPECT_EQ(ControlSchemes::GetName(-1), "");
  EXPECT_EQ(ControlSchemes::GetScheme(42), nullptr);
  EXPECT_EQ(ControlSchemes::GetScheme(-1), nullptr);
  EXPECT_FALSE(ControlSchemes::SchemeFullySupports(42, ""));
}

TEST(ControlSchemes, RequirementMatchingIsExactAndOrderFree) {
  EXPECT_EQ(Supporting("").size(), 42u);  // needing nothing: every scheme, "none" too
  // A scheme qualifies only if its keys hold every required letter. analog+2 has the keys
  // LRUD2axy, which lack the 1, so it is missing here although it offers the other five.
  EXPECT_EQ(Supporting("LRUD21"), (std::vector<std::string>{"dpad4+2", "dpad4big+2", "dpad8+2", "dpad8big+2",
                                                             "keypad+2", "keypadbig+2", "legacy", "tank1", "vab8+2"}));
  EXPECT_TRUE(ControlSchemes::GetScheme(10)->FullySupports("RL"));  // order carries no meaning
  EXPECT_TRUE(Supporting("lr").empty());                           // case does
  EXPECT_EQ(Supporting("a"), (std::vector<std::string>{"analog+2", "lunar1", "lunar2", "v-analog"}));
  // Both letters must be there at once: lunar1 and lunar2 have the "a" of the list above but drop
  // out here.
  EXPECT_EQ(Supporting("xy"), (std::vector<std::string>{"analog+2", "v-analog"}));
  const ControlScheme* none = ControlSchemes::GetScheme(31);
  EXPECT_TRUE(none->FullySupports(""));
  for (const char* letter : {"L", "R", "U", "D", "1", "2", "a"}) EXPECT_FALSE(none->FullySupports(letter)) << letter;
}

TEST(ControlSchemes, TallScreensRemapThePadSchemesToTheirBigForms) {
  testing::Harness h({.width = 1080, .height = 1920});  // 1080 × 1.35 = 1458 < 1920
  // Both the +1 and the +2 pads go to a big +2 form, since the catalogue has no big +1. Names
  // without a remap come back unchanged, and so does "DPAD4+1": this comparison minds case, unlike
  // FindControlScheme.
  const std::pair<std::string, std::string> remaps[] = {
      {"keypad+2", "keypadbig+2"}, {"dpad4+2", "dpad4big+2"}, {"dpad4+1", "dpad4big+2"}, {"dpad8+1", "dpad8big+2"},
      {"dpad8+2", "dpad8big+2"},   {"keypad+1", "keypad+1"},  {"DPAD4+1", "DPAD4+1"},    {"lr1", "lr1"}};
  for (const auto& [from, to] : remaps) EXPECT_EQ(ControlSchemes::CheckForTallScreenRemaps(from), to) << from;
  h.Resize(1080, 1400);  // 1458 is not less than 1400
  EXPECT_EQ(ControlSchemes::CheckForTallScreenRemaps("dpad4+1"), "dpad4+1");
  // On a wide screen 1920 × 1.35 = 2592 is far above 1080, so even a scheme that has a big form
  // keeps its name.
  h.Resize(1920, 1080);
  EXPECT_EQ(ControlSchemes::CheckForTallScreenRemaps("keypad+2"), "keypad+2");
}

}  // namespace
}  // namespace qb
