// RunJournalPlayer.h -- plays a parsed run journal back into the game library one step at a time, through
// dispatcher1's entry points (so a recording that runs meanwhile records the same calls again). Used by
// the menu demo of the player's best run, WATCH BEST and the resume of a kept round.
#pragma once

#include <optional>
#include <string_view>

#include "bridge/RunJournal.h"

namespace qb {

class RunJournalPlayer {
 public:
  explicit RunJournalPlayer(const RunJournal::Parsed& journal);  // not owned: the journal outlives the player

  // Plays the next step's calls. Returns the answer of its ONEFRAME, valid until the next call into the
  // library; nullopt for a step without one (a journal's open tail) and once every step is played.
  std::optional<std::string_view> Step();
  bool Done() const;
  void Rewind();  // back to the first step; the journal's own RESET starts the run afresh

  int StepsPlayed() const { return played_; }  // a folded record counts once per repeat
  int Steps() const { return total_; }
  int Resolution() const { return resolution_; }  // the last SETRESOLUTION played; 0 before one

 private:
  const RunJournal::Parsed* journal_;
  size_t record_ = 0;    // the step record in play
  uint32_t repeat_ = 0;  // repeats of it already played
  int played_ = 0;
  int total_ = 0;
  int resolution_ = 0;
};

}  // namespace qb
