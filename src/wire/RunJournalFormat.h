// RunJournalFormat.h -- the run journal's bytes and their replay through a game library's entry points, with no
// engine around it: the shell's RunJournal records and replays with it, and the score server's verification
// workers replay the journals players send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// What a journal says about the run it holds.
struct RunJournalHeader {
  std::string libraryBuild;  // the build id (LibraryBuildOf) of the library that played it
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
  int cheats = 0;              // CHEATKEY calls
  std::string gameOverLine;    // the last "appevent:finishgame..." command; "" when the run never ended
  uint64_t pictureHash = 0;    // FNV-1a of the 8-bit picture after the last call
};

namespace journal {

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
inline constexpr std::string_view kMagic = "QBRJ";
inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kMaxBytes = 4u << 20;  // a recording stops growing here (about 16 hours)
inline constexpr size_t kMaxFileBytes = kMaxBytes + (64u << 10);  // a journal larger than this is refused
inline constexpr uint8_t kTextTag = 128, kNullTag = 192;

// The library opcodes a replay itself looks at (the protocol's numbers, as the bridge's D1OP1 names them).
inline constexpr int kGetResolutions = 8, kSetResolution = 11, kGain = 15, kCheatKey = 18, kOneFrame = 24;
inline constexpr int kSetParam = 1004, kLastTextOpcode = 1005;
// The library's parameter that makes steps skip their drawing until it is set back to 0, which draws once.
inline constexpr std::string_view kFastForwardParam = "journal.fastforward";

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

// Writing.
void PutVarint(std::string& out, uint64_t v);
uint64_t Zigzag(int v);
void PutText(std::string& out, std::string_view text);
void PutRecord(std::string& out, uint32_t repeat, std::string_view step);
std::string HeaderBytes(const RunJournalHeader& header);
std::string Finished(std::string bytes);  // the end mark and the checksum appended: a whole journal

// Reading: the journal's header and steps, or nullopt with the reason in error ("is cut short", ...).
std::optional<Parsed> Parse(std::string_view bytes, std::string& error);

// A game library's entry points, as the library exports them.
struct Library {
  const char* (*entrypoint1)(int opcode, int argument) = nullptr;
  const char* (*entrypoint2)(int opcode, const char* argument) = nullptr;
  const unsigned char* (*workbuf)() = nullptr;
};

// Replays a parsed journal through library and says what the run came to; the library is left in the state the
// run left it in, its work buffer holding the last picture. The steps skip their drawing (kFastForwardParam), so
// only the last picture is drawn. onAnswer, when given, sees the answer of every GAIN and ONEFRAME in order (what
// a shell carries out). The caller checks first that the library is the journal's build.
RunOutcome Replay(const Parsed& journal, const Library& library, void (*onAnswer)(std::string_view answer) = nullptr);

// FNV-1a hashes: the journal's checksum and a library file's build id.
uint32_t Fnv32(std::string_view bytes);
uint64_t Fnv64(std::string_view bytes);
std::string LibraryBuildOf(std::string_view libraryFile);  // Fnv64 of the file's bytes, 16 hex digits

}  // namespace journal
}  // namespace qb
