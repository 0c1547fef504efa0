// GameScripts.h -- one scripted round per game: it must start a game, score and lose, so that the game
// sends its finish event. Add a row for every new game in GameScripts.cpp.
#pragma once

#include <string>
#include <vector>

namespace qb::gametest {

struct GameScript {
  std::string sku;
  std::string script;  // lines for ParseScript; the last one usually "until appevent:finishgame max=N"
  int minScore;        // the finish event must report at least this score (and above 0)
  std::vector<std::string> extraParams;  // SET_PARAM lines after the keyboard defaults, e.g. touch devices
};

const std::vector<GameScript>& GameScripts();

}  // namespace qb::gametest
