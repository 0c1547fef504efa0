// RecordedJournal.cpp -- recording a short real run for the journal players' tests.
#include "support/RecordedJournal.h"

#include "platform/io/NativeLibrary.h"
#include "support/JournalSession.h"

namespace qb::testing {

// Plays a fixed key pattern through a journal session and hashes the work buffer after each step,
// so pictures[i] belongs to step i + 1. The hash reads w × h bytes, so the size must fit the
// game's buffer; a null buffer yields the starting value.
uint64_t WorkBufferHash(int w, int h) {
  const unsigned char* picture = platform::NativeLibrary::CallGetKpWorkBuf();
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; picture && i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
    hash = (hash ^ picture[i]) * 1099511628211ull;
  return hash;
}

RecordedJournal RecordJournal(int gameno, const std::string& sku, int w, int h, int steps) {
  JournalSession session(gameno, "journal", sku);
  RecordedJournal run;
  for (int step = 0; step < steps; ++step) {
    // Steps 0 to 19 hold left and fire, 20 to 39 right, then it repeats.
    session.Step(step % 40 < 20 ? HARDKEY::LEFT | HARDKEY::FIRE1 : HARDKEY::RIGHT);
    run.pictures.push_back(WorkBufferHash(w, h));
  }
  run.bytes = session.End();
  return run;
}

}  // namespace qb::testing
