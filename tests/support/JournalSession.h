// JournalSession.h -- one play session of a real game driven through the library's entry points as the play
// screen drives it, recorded as a run journal: the shape the journal's tests and its benchmark share.
#pragma once

#include <cstdint>
#include <string>

#include "bridge/RunJournal.h"
#include "bridge/dispatcher1.h"

namespace qb::testing {

class JournalSession {
 public:
  // Begins the journal and starts game n at its title on the table the game holds (resolution 0, sound off);
  // label is the test hook's text, the first call recorded; the header names the game sku ("game" + n if empty).
  JournalSession(int n, const char* label, const std::string& sku = {}) {
    dispatcher1::entrypoint1(D1OP1::SETGAMENO, n);
    const std::string block = dispatcher1::entrypoint1(D1OP1::GETDATA, 0);
    RunJournalHeader header;
    header.libraryBuild = RunJournal::LibraryBuild();
    header.sku = sku.empty() ? "game" + std::to_string(n) : sku;
    RunJournal::Begin(header);
    dispatcher1::entrypoint2(D1OP2::TESTING1, label);
    dispatcher1::entrypoint1(D1OP1::SETGAMENO, n);
    dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, 0);
    dispatcher1::entrypoint1(D1OP1::RESET, 1);
    dispatcher1::entrypoint1(D1OP1::REWINDDATA, 0);
    for (size_t i = 0; i + 1 < block.size(); i += 2)
      dispatcher1::entrypoint1(D1OP1::WRITE1DATA, (block[i] - 'A') * 16 + (block[i + 1] - 'a'));
    dispatcher1::entrypoint1(D1OP1::GAIN, 0);
  }

  // One step: the touch (-1 for none), the held keys, a frame. Returns the frame's answer.
  std::string Step(int keys, int touch = -1) {
    dispatcher1::entrypoint1(D1OP1::TOUCHINFO, touch);
    dispatcher1::entrypoint1(D1OP1::HARDKEYS, keys);
    return dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  }

  // Ends the recording; returns the journal's bytes.
  std::string End() {
    std::string bytes = RunJournal::Encoded();
    RunJournal::End();
    return bytes;
  }
};

// Game n played from its title for steps steps with made-up held keys that change every six steps (a press or
// release about five times a second, as a player's hands go): the journal of that session.
inline std::string MadeUpSession(int n, int steps, const char* label, const std::string& sku = {}) {
  JournalSession session(n, label, sku);
  uint32_t rng = 777u + static_cast<uint32_t>(n);
  int keys = 0;
  for (int step = 0; step < steps; ++step) {
    if (step % 6 == 0) {
      rng = rng * 1664525u + 1013904223u;
      keys = step % 96 < 6 ? HARDKEY::FIRE1 : static_cast<int>(rng >> 24) & 0x7E;
    }
    session.Step(keys);
  }
  return session.End();
}

}  // namespace qb::testing
