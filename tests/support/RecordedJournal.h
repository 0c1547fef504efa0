// RecordedJournal.h -- a short run of a real game recorded as a run journal (a JournalSession), with the hash
// of its 8-bit picture after every step: what the journal's players are checked against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qb::testing {

struct RecordedJournal {
  std::string bytes;              // the whole journal
  std::vector<uint64_t> pictures;  // after step 1, 2, ...
};

// Plays game number gameno (SKU sku, at its first resolution, w × h) from its title on its own table for steps
// steps, keys held for stretches so steps fold, recording. The real library must be loaded.
RecordedJournal RecordJournal(int gameno, const std::string& sku, int w, int h, int steps);

uint64_t WorkBufferHash(int w, int h);  // FNV-1a 64 of the library's 8-bit picture

}  // namespace qb::testing
