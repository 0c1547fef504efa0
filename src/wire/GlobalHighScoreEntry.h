// GlobalHighScoreEntry.h -- one score record and its wire representation, the " | "-joined key:value text that
// travels in score posts and in the score server's best-score answers. Plain data with no engine in it, so the
// reference server (server/) reads and writes scores with this same code.
#pragma once

#include <string>

namespace qb {

struct GlobalHighScoreEntry {
  static constexpr const char* s_Comment_RetroactivelyReported = "RetroactivelyReported";
  static constexpr const char* DataDelimiter = " | ";
  static constexpr char PairDelimiter = ':';
  static constexpr const char* kScore = "Score";
  static constexpr const char* kTime = "Time";
  static constexpr const char* kWave = "Wave";
  static constexpr const char* kExtra = "Extra";
  static constexpr const char* kComment = "Comment";

  std::string ModeID;   // the game's key: its SKU
  int Score = 0;
  int Wave = 0;         // 0 when not given
  float Time = 0;       // seconds; 0 when not given
  std::string Extra;    // empty when not used
  std::string Comment;  // empty when not used

  GlobalHighScoreEntry() = default;
  GlobalHighScoreEntry(std::string modeID, int score, int wave = 0, float time = 0, std::string extra = {},
                       std::string comment = {});
  // Reads a wire representation: pieces between " | " (empty ones dropped), each split at every ':'; a piece
  // that does not give exactly two parts is skipped (so a value holding a colon is lost); a number that does
  // not parse leaves its field 0; unknown keys are skipped; a repeated key takes its last value.
  static GlobalHighScoreEntry FromWire(std::string modeID, const std::string& backendWireData);

  // "Score:1234 | Wave:5": Time when not 0, Wave when at least 1, Extra and Comment when not empty.
  std::string GetWireRepresentation() const;
  std::string ToString() const;  // "[GlobalHighScoreEntry/Score:1234/Time:0.0s/Wave:5/Extra:]", for logs
};

}  // namespace qb
