// RunJournal.h -- the run journal: every call the shell makes into the game library during a play session, in a
// compact binary form of our own, and its replay with nothing but the library. The game library is
// deterministic for a given call sequence (its random numbers are seeded at RESET), so a journal replays its
// run exactly. dispatcher1's entry points record; the play screen begins and ends a recording; --verify-run and
// the tests replay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/RunJournalFormat.h"

namespace qb {

// The format is wire/RunJournalFormat.h's, which the score server's verification workers read too.
class RunJournal {
 public:
  static constexpr uint8_t kVersion = journal::kVersion;
  static constexpr size_t kMaxBytes = journal::kMaxBytes;  // a recording stops growing here (about 16 hours)
  static constexpr size_t kMaxFileBytes = journal::kMaxFileBytes;  // a journal larger than this is refused

  // Recording: one at a time. Begin replaces any recording; the calls come from dispatcher1's entry points.
  static void Begin(RunJournalHeader header);
  static void End();
  static bool Recording();
  static void RecordCall1(int opcode, int argument);
  static void RecordCall2(int opcode, const char* argument);  // a null argument is kept as null
  static std::string Encoded();  // the recording so far as a whole journal; "" when none runs
  // The same into out, which keeps its capacity: once out has grown to the journal's size this allocates nothing.
  static void EncodeInto(std::string& out);
  static bool Full();  // the recording reached kMaxBytes and stopped growing: it no longer holds the whole session

  // Reading: the journal's header and steps, or nullopt with the reason in error.
  using Call = journal::Call;
  using Step = journal::Step;
  using Parsed = journal::Parsed;
  static std::optional<Parsed> Parse(std::string_view bytes, std::string& error);
  // Parse, then refuse a journal this library cannot replay: one played with another library build, or (when
  // sku is not empty) one of another game. Every reader that replays a journal reads it through this.
  static std::optional<Parsed> ParsePlayable(std::string_view bytes, std::string_view sku, std::string& error);
  // ParsePlayable's check alone: "" when the loaded library can replay a journal with this header (of sku, when
  // not empty), else the reason ("was played with library build ..., not this one (...)", "is a run of ...").
  static std::string Unplayable(const RunJournalHeader& header, std::string_view sku);

  // Recording goes on from a kept journal: what Begin(journal.header) and then recording its calls would give.
  // The library must have been given those calls (Replay) before the next one is recorded.
  static void Continue(const Parsed& journal);

  // Replays a parsed journal through the loaded library and says what the run came to; the library is left in
  // the state the run left it in, its work buffer holding the last picture. The steps skip their drawing (the
  // library's "journal.fastforward"), so only the last picture is drawn. onAnswer, when given, sees the answer
  // of every GAIN and ONEFRAME in order (what the shell carries out). The caller reads the journal with
  // ParsePlayable, so the loaded library is the journal's.
  static RunOutcome Replay(const Parsed& journal, void (*onAnswer)(std::string_view answer) = nullptr);

  // At a game over ("finishgame,sku=...,score=N,..."): when N beats the kept best run of the game, the journal
  // so far becomes the new best, written atomically beside the data block. Returns whether it was kept.
  static bool KeepIfBest(std::string_view finishEvent);
  static std::string BestRunFileName(const std::string& sku);  // "appprefs_bestrun_" + SKU + ".qbrj"
  static std::string BestRunScoreKey(const std::string& sku);   // the kept best run's score, in the store

  // The loaded library's build: FNV-1a 64 of its file, in hex ("in-process" for test functions).
  static std::string LibraryBuild();

  static void ResetStaticState();
};

}  // namespace qb
