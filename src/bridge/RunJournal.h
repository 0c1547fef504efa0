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

namespace qb {

// What a journal says about the run it holds.
struct RunJournalHeader {
  std::string libraryBuild;  // LibraryBuild() of the library that played it
  std::string shellVersion;
  std::string device;        // "pc", "tv" or "touch"
  int width = 0, height = 0;  // the screen
  std::string sku;
};

// What a replayed run came to.
struct RunOutcome {
  int score = 0;
  int wave = 0;                // wave or level, as the game-over line says
  int frames = 0;              // game steps (ONEFRAME calls)
  std::string gameOverLine;    // the last "appevent:finishgame..." command; "" when the run never ended
  uint64_t pictureHash = 0;    // FNV-1a of the 8-bit picture after the last call
};

/*
 * The format (all integers unsigned LEB128 varints, signed ones zigzagged first; texts a length then bytes):
 *   "QBRJ", version byte, header texts (library build, shell version, device, SKU), width, height;
 *   then step records: repeat count (at least 1), byte length, the step's calls; a repeat count of 0 ends them;
 *   then the FNV-1a 32 of every byte before it, 4 bytes little-endian.
 * A step is the calls up to and including a ONEFRAME; identical steps in a row are one record with a count,
 * so a player holding still costs a few bytes a second. A call is a tag byte, then its argument: tags below
 * 128 are entrypoint1's opcode with a zigzag int, 128 + n entrypoint2's opcode 1000 + n with a text, and
 * 192 + n the same with a null argument.
 */
class RunJournal {
 public:
  static constexpr uint8_t kVersion = 1;
  static constexpr size_t kMaxBytes = 4u << 20;  // a journal larger than this is refused (about 16 hours)

  // Recording: one at a time. Begin replaces any recording; the calls come from dispatcher1's entry points.
  static void Begin(RunJournalHeader header);
  static void End();
  static bool Recording();
  static void RecordCall1(int opcode, int argument);
  static void RecordCall2(int opcode, const char* argument);  // a null argument is kept as null
  static std::string Encoded();  // the recording so far as a whole journal; "" when none runs

  // Reading: the journal's header and steps, or nullopt with the reason in error.
  struct Call {
    uint8_t tag = 0;
    int argument = 0;   // entrypoint1's
    std::string text;   // entrypoint2's (not for a null argument)
  };
  struct Step {
    uint32_t repeat = 1;
    std::vector<Call> calls;
  };
  struct Parsed {
    RunJournalHeader header;
    std::vector<Step> steps;
  };
  static std::optional<Parsed> Parse(std::string_view bytes, std::string& error);

  // Replays a parsed journal through the loaded library and says what the run came to. The caller checks
  // first that the loaded library is the journal's (LibraryBuild()).
  static RunOutcome Replay(const Parsed& journal);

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
