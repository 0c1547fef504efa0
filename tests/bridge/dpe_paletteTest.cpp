// dpe_paletteTest.cpp -- the default palette's colours, and a game's own palette replacing it in that game's
// record only, through the game's "setpalette:" command.
#include "bridge/dpe_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bridge/Zelk2DGame.h"
#include "bridge/dispatcher1.h"
#include "play/STATE.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Color32;

// Checks the default palette at chosen indices, then how a palette command reaches a game's
// record. The fixture registers two games with dispatcher1; a test selects one by index, hands a
// command to STATE::process_oneframe_results and reads the colours back from the record. The
// selection has to come first, because the command itself names no game.
Color32 Rgb(uint32_t rgb) {
  // The casts keep the low eight bits of each shift: 0xAA5500 gives 0xAA, then 0xAA55 cut to 0x55,
  // then 0x00.
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), 255};
}

TEST(dpe_palette, DefaultColoursAtTheLandmarks) {
  const Palette& p = dpe_palette::color_data;
  struct Case {
    int index;
    uint32_t rgb;
  };
  const Case cases[] = {
      {0, 0x000000},   {6, 0xAA5500},   {15, 0xFFFFFF},  {16, 0xEEEEEE},  {31, 0x202020},  {32, 0xFF0000},
      {63, 0x9D4C00},  {95, 0x00FF00},  {96, 0x00FF00},  {100, 0x04CA00}, {115, 0x7DFFFA}, {128, 0x5DBEFF},
      {143, 0x0004FF}, {175, 0x280040}, {191, 0x400040}, {207, 0xCA7D4C}, {223, 0x28200C}, {224, 0x000000},
      {231, 0x000000}, {232, 0xC62828}, {240, 0x28C630}, {247, 0x2C28C6}, {254, 0xC62828}, {255, 0xFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(p[c.index], Rgb(c.rgb)) << "index " << c.index;
  // The table above samples single indices; this covers the alpha of every entry.
  EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](Color32 c) { return c.a == 255; }));
}

class GamePaletteTest : public ::testing::Test {
 protected:
  GamePaletteTest() {
    for (int i = 0; i < 2; ++i) {
      games.push_back(std::make_shared<Zelk2DGame>(i));
      games[i]->appname = i == 0 ? "Alpha" : "Beta";
      games[i]->appsku = i == 0 ? "alpha" : "beta";
      games[i]->resolutions = {{320, 256}};
    }
    dispatcher1::UseGamesForTests(games);
  }
  // Builds a command of 256 colours with no separators: first goes to index 0 and rest to indices
  // 1 to 255. With six hex digits each, that is 11 + 256 * 6 = 1547 characters.
  static std::string PaletteCommand(const std::string& first, const std::string& rest) {
    std::string out = "setpalette:" + first;
    for (int i = 1; i < 256; ++i) out += rest;
    return out;
  }

  testing::Harness h;
  std::vector<std::shared_ptr<Zelk2DGame>> games;
};

TEST_F(GamePaletteTest, GameWithoutItsOwnPaletteReadsTheDefault) {
  const Palette& p = games[0]->current_palette();
  EXPECT_EQ(p[15], Rgb(0xFFFFFF));
  EXPECT_EQ(p[6], Rgb(0xAA5500));
  EXPECT_EQ(p[224], Rgb(0x000000));
  EXPECT_EQ(p, dpe_palette::color_data);
}

TEST_F(GamePaletteTest, PaletteCommandChangesTheCurrentGameOnly) {
  // A copy, not a reference, so a change to the shared default would show in the comparison below.
  const Palette before = dpe_palette::color_data;
  dispatcher1::set_currentgameindex(0);
  Zelk2DGame* a = dispatcher1::currentgame();
  ASSERT_TRUE(a);
  STATE::process_oneframe_results(PaletteCommand("123456", "ABCDEF"));
  EXPECT_EQ(a->current_palette()[0], (Color32{0x12, 0x34, 0x56, 255}));
  EXPECT_EQ(a->current_palette()[15], (Color32{0xAB, 0xCD, 0xEF, 255}));
  EXPECT_EQ(dpe_palette::color_data, before);

  dispatcher1::set_currentgameindex(1);
  Zelk2DGame* b = dispatcher1::currentgame();
  ASSERT_TRUE(b && b != a);
  EXPECT_EQ(b->current_palette(), dpe_palette::color_data);
  STATE::process_oneframe_results(PaletteCommand("000000", "FF0000"));
  EXPECT_EQ(b->current_palette()[1], (Color32{255, 0, 0, 255}));
  // Index 1 differs between the two commands, ABCDEF against FF0000, so a palette shared by both
  // records would fail here.
  EXPECT_EQ(a->current_palette()[1], (Color32{0xAB, 0xCD, 0xEF, 255}));  // A keeps its own
}

}  // namespace
}  // namespace qb
