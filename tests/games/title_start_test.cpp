// title_start_test.cpp -- every arcade title starts on either fire button: the shell's default keys put FIRE1
// on Left Control and FIRE2 on Space, and the titles ask for "SPACE OR ENTER".
#include <gtest/gtest.h>

#include <string>

#include "games/Dozadud.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kFire1 = 64, kFire2 = 32;

// Steps the title without input, then holds keys for a few steps; true when a round starts.
bool StartsOn(Dozadud& lib, int game, int keys) {
  StartPlay(lib, game, KeyboardParams());
  ScriptLine idle, press;
  press.keys = keys;
  for (int i = 0; i < 5; ++i) StepOnce(lib, idle, true);
  for (int i = 0; i < 3; ++i)
    if (StepOnce(lib, press, true).find("appevent:startgame") != std::string::npos) return true;
  return false;
}

TEST(GameTitles, EveryArcadeTitleStartsOnEitherFireButton) {
  Dozadud& lib = Shared();
  ASSERT_TRUE(lib.Loaded());
  for (int game = 0, n = lib.GameCount(); game < n; ++game) {
    lib.Call1(SETGAMENO, game);
    const std::string meta = lib.Call1(GETAPPNAME, 0);
    if (meta.find("sku:test;") != std::string::npos) continue;  // the input lab shows keys instead
    for (int keys : {kFire1, kFire2}) EXPECT_TRUE(StartsOn(lib, game, keys)) << meta << " keys " << keys;
  }
}

}  // namespace
}  // namespace qb::gametest
