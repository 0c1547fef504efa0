// initials_test.cpp -- the high-score initials entry every arcade game shares, keyed as the shell keys it:
// Space is FIRE2 and also types " ", keyboard presets put letters on the hard keys, a held key repeats its
// character. Each game plays its scripted round into the entry, then the letters are keyed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "games/Dozadud.h"
#include "games/GameNumber.h"
#include "games/GameScripts.h"
#include "games/Protocol.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kRight = 16, kFire2 = 32, kFire1 = 64;

// One key press: keys and typed codes on every step it is held (a held key's character repeats), then
// a step with nothing down.
struct Press {
  Press(int keys, std::vector<int> typed = {}, int steps = 1) : keys(keys), typed(std::move(typed)), steps(steps) {}
  int keys;
  std::vector<int> typed;
  int steps;
};

struct EntryCase {
  const char* what;
  std::vector<Press> presses;
  std::string initials;  // what the table keeps; the entry starts at "AAA"
};

const EntryCase kCases[] = {
    {"Space as the shell sends it, FIRE2 with its character",
     {kRight, {kFire2, {' '}}, {kFire2, {' '}}, {kFire2, {' '}}}, "BAA"},
    {"Space as FIRE2 alone", {kRight, kFire2, kFire2, kFire2}, "BAA"},
    {"Space as the typed character alone", {kRight, {0, {' '}}, {0, {' '}}, {0, {' '}}}, "BAA"},
    {"Space held: its repeated character takes no further letter",
     {kRight, {kFire2, {' '}, 3}, kRight, kRight, kFire1, kFire1}, "BCA"},
    {"preset letter keys count once, as the key", {{kRight, {'d'}}, {kFire1, {'1'}}, kFire1, kFire1}, "BAA"},
    {"typed letters are taken as they are", {{0, {'q'}}, {0, {'7'}}, {0, {'z'}}}, "Q7Z"},
};

// Plays the game's scripted round until the initials entry opens.
bool PlayIntoTheEntry(Dozadud& lib, int game, const GameScript& script) {
  auto params = KeyboardParams();
  params.insert(params.end(), script.extraParams.begin(), script.extraParams.end());
  StartPlay(lib, game, params);
  return PlayScript(lib, ParseScript(script.script + "until snd:hiscore max=400\n")).reachedAll;
}

void Send(Dozadud& lib, const Press& press) {
  ScriptLine line;
  line.keys = press.keys;
  line.typed = press.typed;
  for (int i = 0; i < press.steps; ++i) StepOnce(lib, line, true);
  StepOnce(lib, ScriptLine{}, true);
}

// The initials of the one table entry that differs between two saved blocks (tag byte, then five entries of
// score, wave and three initials).
std::string ChangedInitials(const std::string& before, const std::string& after) {
  auto a = DecodeLetters(before), b = DecodeLetters(after);
  if (a.size() != b.size() || a.size() < 1 + 9 * 5) return "<blocks differ in size>";
  for (size_t at = 1; at < 1 + 9 * 5; at += 9)
    if (!std::equal(a.begin() + at, a.begin() + at + 9, b.begin() + at))
      return std::string(reinterpret_cast<const char*>(b.data() + at + 6), 3);
  return "<unchanged>";
}

TEST(ArcadeInitials, EveryGameTakesItsLettersAsKeyedWithSpaceActingAsFire1) {
  for (const EntryCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Dozadud lib(true);  // every game's entry starts from "AAA"
    ASSERT_TRUE(lib.Loaded());
    for (const GameScript& script : GameScripts()) {
      if (script.sku == "test") continue;  // the input lab has no high-score table
      SCOPED_TRACE(script.sku);
      int game = GameNumberOf(lib, script.sku);
      ASSERT_GE(game, 0);
      ASSERT_TRUE(PlayIntoTheEntry(lib, game, script)) << "the round should end in the initials entry";
      std::string entered = lib.Call1(GETDATA, 0);  // the new entry is in, under "AAA"
      for (const Press& press : c.presses) Send(lib, press);
      EXPECT_EQ(ChangedInitials(entered, lib.Call1(GETDATA, 0)), c.initials);
      lib.Call1(LOSE, 0);
    }
  }
}

}  // namespace
}  // namespace qb::gametest
