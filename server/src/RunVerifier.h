// RunVerifier.h -- the verification worker: leases the runs players sent from the store, replays each with the
// library build its journal names from a folder of trusted builds, and records the verdict. quillbox-verify runs
// one per process; start more processes (here or on other machines, against one PostgreSQL) to verify faster.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>

#include "ReplaySandbox.h"
#include "Store.h"

namespace qb::server {

/*
 * The trusted builds are files named by build id, "FOLDER/<build id>.so" (scripts/serve puts the tree's own
 * build there). A build id comes from an untrusted journal, so only 16 lower-case hex digits are looked up, and
 * a file is used only if its own hash is the id it is filed under.
 */
class TrustedLibraries {
 public:
  explicit TrustedLibraries(std::string folder) : folder_(std::move(folder)) {}
  std::string Find(const std::string& buildId);  // the file's path; "" when no trusted file has that build

 private:
  std::string folder_;
  std::map<std::string, bool> checked_;  // build id -> whether its file's hash matched
};

struct Verdict {
  std::string state;   // RunVerdict::k...
  std::string detail;  // one line on why, shown nowhere a player sees; for the log and the store
};

// Judges a run's replay against what its score claims: the journal of the game the score is for, replayed to
// the same game-over line, score and wave.
Verdict Judge(const RunJob& job, const std::string& journalSku, const RunOutcome& outcome);

class RunVerifier {
 public:
  static constexpr int kMaxAttempts = 3;  // leases of one run whose workers all died: then it is unverifiable

  struct Options {
    std::string libraries;       // the trusted builds' folder
    std::string program;         // quillbox-replay, started for each replay
    std::string worker;          // this worker's name in the leases (unique)
    int leaseSeconds = 30;
    ReplayLimits limits;
    std::function<void(const std::string&)> log;
  };

  RunVerifier(Store& store, Options options);
  bool VerifyOne();  // leases and verifies one run; false when none waits (StoreError passes through)
  Verdict Verify(const RunJob& job);

 private:
  Store& store_;
  Options options_;
  TrustedLibraries libraries_;
};

}  // namespace qb::server
