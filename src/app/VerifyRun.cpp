// VerifyRun.cpp -- reading a run journal from a file, checking it is this library's, replaying and printing it.
#include "app/VerifyRun.h"

#include <cinttypes>
#include <cstdio>

#include "app/StartUp.h"
#include "bridge/RunJournal.h"
#include "platform/io/DataFolder.h"

namespace qb::app {

// Replays one run journal file and prints what the run came to, returning 0 on success and 1 on
// failure. The file is read first, then the game library is loaded, because both checking and
// replaying the journal depend on it. Errors go to stderr, so stdout carries only the outcome.
int VerifyRun(const std::string& path) {
  std::string bytes, why;
  using platform::DataFolder::ReadResult;
  // The size cap is handed to the reader, so an oversized file is refused before parsing.
  if (platform::DataFolder::ReadFileAt(path, RunJournal::kMaxFileBytes, bytes, why) != ReadResult::Read) {
    std::fprintf(stderr, "quillbox: run journal '%s' %s\n", path.c_str(), why.empty() ? "cannot be read" : why.c_str());
    return 1;
  }
  if (!LoadGameLibrary()) return 1;
  std::string error;
  const std::optional<RunJournal::Parsed> journal = RunJournal::ParsePlayable(bytes, {}, error);
  if (!journal) {
    std::fprintf(stderr, "quillbox: run journal '%s' %s\n", path.c_str(), error.c_str());
    return 1;
  }
  const RunOutcome outcome = RunJournal::Replay(*journal);
  // The picture hash is padded to 16 hex digits, so 255 prints as 00000000000000ff.
  std::printf("game: %s\nscore: %d\nwave: %d\nframes: %d\ngame over: %s\npicture: %016" PRIx64 "\n",
              journal->header.sku.c_str(), outcome.score, outcome.wave, outcome.frames,
              outcome.gameOverLine.empty() ? "(none)" : outcome.gameOverLine.c_str(), outcome.pictureHash);
  return 0;
}

}  // namespace qb::app
