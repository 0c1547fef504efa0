// BestRun.h -- the player's kept best run of a game (RunJournal::KeepIfBest writes it): read back for the main
// menu's demo and WATCH BEST, with its score. Reading keeps a damaged file aside like the other stored files.
#pragma once

#include <optional>
#include <string>

#include "bridge/RunJournal.h"

namespace qb {

struct BestRun {
  // The kept run of the game, or nullopt with at most one log line: none kept; damaged (kept aside as
  // NAME.damaged-..., and its score forgotten so the next game over keeps a new best); played with another
  // library build or for another game (left where it is: it is not damaged, only of no use to this library).
  static std::optional<RunJournal::Parsed> Load(const std::string& sku);
  static int Score(const std::string& sku);  // the kept run's score; 0 without one
};

}  // namespace qb
