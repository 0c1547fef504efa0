// FinishEvent.h -- reading the game library's "finishgame" event ("finishgame,sku=lurn,score=1200,wave=3"):
// one reader for the leaderboards (online/HighScoreSocial), the kept best runs and their replay (RunJournal,
// the score server's verification workers).
#pragma once

#include <string>
#include <string_view>

namespace qb {

struct FinishEvent {
  std::string sku;     // "" when absent
  int score = -1;      // -1 when absent or not a number
  int wave = -1;       // -1 when absent or not a number
  int minreport = 0;   // 0 when absent or not a number: any score is worth posting
};

// Parts are cut at ","; a part that splits at "=" into exactly two pieces is a key and a value, others (the
// leading "finishgame") are skipped. onPart, when given, sees every part before it is read.
FinishEvent ReadFinishEvent(std::string_view text, void (*onPart)(std::string_view part) = nullptr);

}  // namespace qb
