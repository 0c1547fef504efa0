// ScoreBoard.h -- the known games' best scores held in memory: getbestx and getallum answer from it, so what they
// cost does not grow with the table of scores. ReferenceServer owns one; its writer tells it of every change.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Store.h"

namespace qb::server {

/*
 * The board is built from the store (each game's best perGame, one indexed read per game) and kept until it is
 * stale: after this server stored a score or forgot old ones (Changed), or when the store's newest score id has
 * moved, which another server sharing the store causes and which is looked at once per kRecheck. One caller
 * rebuilds while the others wait for it; while only the recheck is due they answer from the board they have.
 * A rebuild that cannot start or finish within the deadline throws StoreError. A verdict on a run, which the
 * verification workers record in the store, moves the store's newest check and so also makes the board stale.
 * With verifiedOnly the board ranks only the scores whose run was verified.
 */
class ScoreBoard {
 public:
  static constexpr auto kRecheck = std::chrono::seconds(1);

  ScoreBoard(Store& store, std::vector<std::string> games, int perGame, std::chrono::milliseconds deadline,
             bool verifiedOnly = false);

  bool Knows(const std::string& gameid) const;
  const std::vector<std::string>& games() const { return games_; }

  // The best score's wire representation, with " | Verified:yes" when its run was verified (a key the score
  // format's readers skip); "" when it has none.
  std::string Best(const std::string& gameid);
  std::shared_ptr<const std::string> Page();    // the getallum page
  void Changed();                               // thread-safe; the next answer comes from a new board

 private:
  using Clock = std::chrono::steady_clock;
  struct Board {
    unsigned long long generation = 0;  // the Changed count it was built after
    long long newestId = 0;
    long long newestCheck = 0;
    Clock::time_point checked;
    std::map<std::string, std::string> best;  // gameid -> wire
    std::shared_ptr<const std::string> page;
  };

  std::shared_ptr<const Board> Current();
  std::shared_ptr<const Board> Build(unsigned long long generation);

  Store& store_;
  const std::vector<std::string> games_;
  const int perGame_;
  const std::chrono::milliseconds deadline_;
  const bool verifiedOnly_;
  std::atomic<unsigned long long> generation_{1};
  std::timed_mutex rebuilding_;
  std::mutex boardMutex_;
  std::shared_ptr<const Board> board_;  // guarded by boardMutex_
};

}  // namespace qb::server
