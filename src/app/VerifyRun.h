// VerifyRun.h -- --verify-run: a run journal replayed with the game library alone, and what it came to printed.
#pragma once

#include <string>

namespace qb::app {

// Loads the game library, replays the journal at path and prints its outcome to standard output. Returns the
// exit status: 0 for a replayed run, 1 for a journal that cannot be read or belongs to another library build.
int VerifyRun(const std::string& path);

}  // namespace qb::app
