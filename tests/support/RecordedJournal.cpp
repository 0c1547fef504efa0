// RecordedJournal.cpp -- recording a short real run for the journal players' tests.
#include "support/RecordedJournal.h"

#include "bridge/RunJournal.h"
#include "bridge/dispatcher1.h"
#include "platform/io/NativeLibrary.h"

namespace qb::testing {

uint64_t WorkBufferHash(int w, int h) {
  const unsigned char* picture = platform::NativeLibrary::CallGetKpWorkBuf();
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; picture && i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
    hash = (hash ^ picture[i]) * 1099511628211ull;
  return hash;
}

RecordedJournal RecordJournal(int gameno, const std::string& sku, int w, int h, int steps) {
  RunJournalHeader header;
  header.libraryBuild = RunJournal::LibraryBuild();
  header.sku = sku;
  RunJournal::Begin(header);
  dispatcher1::entrypoint1(D1OP1::SETGAMENO, gameno);
  dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, 0);
  dispatcher1::entrypoint1(D1OP1::RESET, 1);
  dispatcher1::entrypoint1(D1OP1::GAIN, 0);
  RecordedJournal run;
  for (int step = 0; step < steps; ++step) {
    dispatcher1::entrypoint1(D1OP1::HARDKEYS, step % 40 < 20 ? HARDKEY::LEFT | HARDKEY::FIRE1 : HARDKEY::RIGHT);
    dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
    run.pictures.push_back(WorkBufferHash(w, h));
  }
  run.bytes = RunJournal::Encoded();
  RunJournal::End();
  return run;
}

}  // namespace qb::testing
