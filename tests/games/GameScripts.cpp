// GameScripts.cpp -- the scripted round of each game (see GameScripts.h). Keep each short: start, a few
// moves that score, then play badly until the game is over.
#include "games/GameScripts.h"

namespace qb::gametest {

namespace {

// Brov: start, then sweep a finger along the stripe, ten pixels a step, so the paddle meets some of
// the served balls; then let go until the last ball is missed.
std::string BrovScript() {
  std::string s = "frames 2 keys=FIRE1\n";
  for (int sweep = 0; sweep < 20; ++sweep)
    for (int i = 0; i < 24; ++i) s += "frames 1 touch=" + std::to_string(i < 12 ? 20 + 10 * i : 250 - 10 * i) + ",190\n";
  return s + "until appevent:finishgame max=6000\n";
}

// Zess: Return starts; type the home row every few steps (zapping each letter as it shows), then
// stop typing until the letters of the next wave land.
std::string ZessScript() {
  std::string s = "frames 2\nframes 1 enter\nframes 60\n";
  for (int i = 0; i < 150; ++i) s += "frames 10 text=asdfghjkl\n";
  return s + "until appevent:finishgame max=6000\n";
}

}  // namespace

const std::vector<GameScript>& GameScripts() {
  static const std::vector<GameScript> scripts = {
      {"glim", R"(
# sweep the field firing, six times over, then stand still until the bombs win
frames 2 keys=FIRE1
frames 60 keys=FIRE1
frames 40 keys=LEFT|FIRE1
frames 25 keys=FIRE1
frames 80 keys=RIGHT|FIRE1
frames 25 keys=FIRE1
frames 40 keys=LEFT|FIRE1
frames 40 keys=LEFT|FIRE1
frames 25 keys=FIRE1
frames 80 keys=RIGHT|FIRE1
frames 25 keys=FIRE1
frames 40 keys=LEFT|FIRE1
frames 40 keys=LEFT|FIRE1
frames 25 keys=FIRE1
frames 80 keys=RIGHT|FIRE1
frames 25 keys=FIRE1
frames 40 keys=LEFT|FIRE1
frames 40 keys=LEFT|FIRE1
frames 25 keys=FIRE1
frames 80 keys=RIGHT|FIRE1
frames 25 keys=FIRE1
frames 40 keys=LEFT|FIRE1
frames 40 keys=LEFT|FIRE1
frames 25 keys=FIRE1
frames 80 keys=RIGHT|FIRE1
frames 25 keys=FIRE1
frames 40 keys=LEFT|FIRE1
frames 40 keys=LEFT|FIRE1
frames 25 keys=FIRE1
frames 80 keys=RIGHT|FIRE1
frames 25 keys=FIRE1
frames 40 keys=LEFT|FIRE1
until appevent:finishgame max=20000
)", 230, {}},
      {"brov", BrovScript(), 60, {}},
      {"zess", ZessScript(), 200, {}},
      {"qrv", R"(
# pull and launch, then never flip: the bumpers score until every ball drains
frames 2 keys=FIRE1
frames 20 keys=FIRE1
until appevent:finishgame max=20000
)", 500, {}},
      {"moxtide", R"(
frames 2 keys=FIRE1
frames 400 keys=LEFT|FIRE1
until appevent:finishgame max=30000
)", 20, {}},
      {"lurn", R"(
frames 2 keys=FIRE1
until wait: max=1500 analog=1:0.45
until appevent:finishgame max=5000 keys=DOWN
)", 100, {}},
      {"pondrel", R"(
frames 2 keys=FIRE1
frames 20 keys=LEFT
frames 20 keys=RIGHT
until appevent:finishgame max=20000
)", 100, {}},
      {"qdx", R"(
# start, then hold act: fight what is near, explore, take the stairs, never drink, until the last life
frames 2
frames 1 enter
until appevent:finishgame max=30000 keys=FIRE1
)", 100, {}},
      {"test", R"(
frames 2
frames 2 enter
frames 4 keys=UP
frames 4 keys=DOWN text=ab
frames 2 touch=20,30
until appevent:finishgame max=200 keys=FIRE2
)", 4, {}},
  };
  return scripts;
}

}  // namespace qb::gametest
