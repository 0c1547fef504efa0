// ScoreBoard.cpp -- building the board and deciding when it is stale.
#include "ScoreBoard.h"

#include <algorithm>

#include "AllScoresPage.h"

namespace qb::server {

// Callers share an immutable board through a pointer, so one they hold stays whole while a newer
// one replaces it. Best and Page go through Current, which returns the held board while it is
// fresh and recently checked, and otherwise has one caller recheck or rebuild it. Changed only
// raises a counter, which makes boards labelled with an older count stale. rebuilding_ is held
// across the store reads, boardMutex_ just while the pointer is copied or swapped.
ScoreBoard::ScoreBoard(Store& store, std::vector<std::string> games, int perGame, std::chrono::milliseconds deadline,
                       bool verifiedOnly)
    : store_(store), games_(std::move(games)), perGame_(perGame), deadline_(deadline), verifiedOnly_(verifiedOnly) {}

bool ScoreBoard::Knows(const std::string& gameid) const {
  return std::find(games_.begin(), games_.end(), gameid) != games_.end();
}

std::string ScoreBoard::Best(const std::string& gameid) {
  const auto board = Current();
  const auto it = board->best.find(gameid);
  return it == board->best.end() ? "" : it->second;
}

std::shared_ptr<const std::string> ScoreBoard::Page() { return Current()->page; }

void ScoreBoard::Changed() { ++generation_; }

std::shared_ptr<const ScoreBoard::Board> ScoreBoard::Current() {
  const auto fresh = [this](const std::shared_ptr<const Board>& b) { return b && b->generation == generation_.load(); };
  const auto recent = [](const std::shared_ptr<const Board>& b) { return Clock::now() - b->checked < kRecheck; };
  std::shared_ptr<const Board> board;
  {
    std::lock_guard lock(boardMutex_);
    board = board_;
  }
  if (fresh(board) && recent(board)) return board;
  std::unique_lock rebuild(rebuilding_, std::defer_lock);
  // With a fresh board only the recheck is due, so a busy lock is not waited for; a stale board
  // may not be served, so its caller waits up to deadline_.
  if (fresh(board) ? !rebuild.try_lock() : !rebuild.try_lock_for(deadline_)) {
    if (fresh(board)) return board;  // another caller is looking at the store for this one
    throw StoreError("the board is being rebuilt and the store has not answered");
  }
  {
    // Read again, since the previous holder of rebuilding_ may have just put a new board here.
    std::lock_guard lock(boardMutex_);
    board = board_;
  }
  if (fresh(board) && recent(board)) return board;
  // Taken before the store is read: if Changed moves it from 5 to 6 during Build, the board
  // carries 5 and the next call rebuilds.
  const unsigned long long generation = generation_.load();
  std::shared_ptr<const Board> next;
  if (fresh(board) && store_.NewestScoreId() == board->newestId && store_.NewestCheck() == board->newestCheck) {
    auto rechecked = std::make_shared<Board>(*board);
    rechecked->checked = Clock::now();
    next = rechecked;
  } else {
    next = Build(generation);
  }
  std::lock_guard lock(boardMutex_);
  board_ = next;
  return next;
}

std::shared_ptr<const ScoreBoard::Board> ScoreBoard::Build(unsigned long long generation) {
  auto board = std::make_shared<Board>();
  board->generation = generation;
  board->checked = Clock::now();
  TopScoreTables tables = store_.TopScores(games_, perGame_, verifiedOnly_);
  board->newestId = tables.newestId;
  board->newestCheck = tables.newestCheck;
  for (const ScoreRow& row : tables.rows)
    if (row.place == 1) board->best[row.gameid] = row.wire + (row.check == RunVerdict::kVerified ? " | Verified:yes" : "");
  board->page = std::make_shared<const std::string>(AllScoresPage(tables.rows));
  return board;
}

}  // namespace qb::server
