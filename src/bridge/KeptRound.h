// KeptRound.h -- the round a player left unfinished, kept as its journal so far beside the data block
// ("appprefs_round_SKU.qbrj"), so that entering the game again replays it and play goes on from the same step.
// The play screen starts it, keeps it during play and when play ends; the game-over command clears it.
#pragma once

#include <optional>
#include <string>

#include "bridge/RunJournal.h"

namespace qb::KeptRound {

std::string FileName(const std::string& sku);  // "appprefs_round_" + SKU + ".qbrj"

// At the play screen's start, for a suspendable game: from now on rounds of sku are kept. Returns the kept round
// of sku when there is one this library can replay. A damaged or foreign one (another library build, another
// game) is kept aside as NAME.damaged-... with one log line, and nullopt starts the game afresh.
std::optional<RunJournal::Parsed> Start(const std::string& sku);

// Every frame of play: once a second (of unscaled time), while a round is under way, the journal so far replaces
// the kept file (allocating nothing once its buffer has grown to the journal's size, and syncing nothing); when
// no round is under way any more, the file goes.
void Tick(float seconds);

// When play ends however it ends (leaving, focus loss, quit, a signal): the same at once, synced. Then nothing is
// kept until the next Start.
void KeepNow();

// A game over: the round is over, so nothing is kept of it.
void Clear();

void ResetStaticState();

}  // namespace qb::KeptRound
