// fuzz_catalogue.cpp -- the catalogue build over any answers a library could give: version handshake, game count,
// metadata lines, resolution lists and data blocks, then each record's texts and the current game.
// Input: the library's answers in call order, one a line (see corpus/catalogue for a real library's).
#include "FuzzSupport.h"
#include "bridge/dispatcher1.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qb;
  fuzz::StartInput();
  fuzz::InstallAnswers(fuzz::Lines(data, size));
  dispatcher1::ReloadGameList();
  for (const auto& game : dispatcher1::AllGamesOnChip()) {
    game->appdetailtext();
    game->statistics1();
    game->CurrentControlSchemeNo();
  }
  dispatcher1::currentgameresolution();
  dispatcher1::currentgamesku();
  Zelk2DGame::AggregatedAppStatistics();
  return 0;
}
