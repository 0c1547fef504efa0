// RunVerifier.cpp -- finding the trusted build, judging a replay, one lease at a time.
#include "RunVerifier.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "wire/Base64.h"
#include "wire/GlobalHighScoreEntry.h"
#include "wire/Text.h"

namespace qb::server {
namespace {

// A leased run goes through decoding, parsing, the lookup of its library build, the replay and the
// comparison with its claimed score, and the verdict goes back to the store and the log. VerifyOne
// drives this path; Verify ends it as unverifiable at the first step that fails, and Judge decides
// between refuted, cheated and verified. Between runs only the hash results of build files already
// looked up are kept.
bool IsBuildId(const std::string& id) {
  if (id.size() != 16) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// "com.vexo.vexo1-glim" -> "glim": the game key after the app's prefix.
std::string SkuOf(const std::string& gameid) {
  const size_t dash = gameid.rfind('-');
  return dash == std::string::npos ? gameid : gameid.substr(dash + 1);
}

}  // namespace

std::string TrustedLibraries::Find(const std::string& buildId) {
  if (!IsBuildId(buildId)) return "";
  const std::string path = folder_ + "/" + buildId + ".so";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  // A new id starts as false, so a read that throws leaves the build untrusted. Hashing happens on
  // the first lookup only; a missing file returns before this and is not remembered, so a build
  // added later is found.
  auto [it, fresh] = checked_.try_emplace(buildId, false);
  if (fresh) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    it->second = journal::LibraryBuildOf(bytes) == buildId;
  }
  return it->second ? path : "";
}

Verdict Judge(const RunJob& job, const std::string& journalSku, const RunOutcome& outcome) {
  if (journalSku != SkuOf(job.gameid)) return {RunVerdict::kRefuted, "the journal is of " + journalSku};
  if (outcome.gameOverLine.empty()) return {RunVerdict::kRefuted, "the replay never reached a game over"};
  const GlobalHighScoreEntry claimed = GlobalHighScoreEntry::FromWire(job.gameid, job.wire);
  // A claimed wave below 1 counts as no claim: if the replay ended in wave 7, a claim of 0 passes
  // and a claim of 3 is refuted.
  const bool same = outcome.gameOverLine == "appevent:" + job.gameover && outcome.score == job.score &&
                    (claimed.Wave < 1 || claimed.Wave == outcome.wave);
  const std::string replayed = "replayed to " + outcome.gameOverLine + " in " + std::to_string(outcome.frames) + " steps";
  if (!same) return {RunVerdict::kRefuted, replayed};
  // Tested after the comparison, so a replay that does not match is refuted even when it used
  // cheat keys.
  if (outcome.cheats > 0) return {RunVerdict::kCheated, replayed + " with " + std::to_string(outcome.cheats) + " cheat keys"};
  return {RunVerdict::kVerified, replayed};
}

// libraries_ reads options_ because the parameter has been moved from, so options_ must stay
// declared before libraries_.
RunVerifier::RunVerifier(Store& store, Options options)
    : store_(store), options_(std::move(options)), libraries_(options_.libraries) {}

Verdict RunVerifier::Verify(const RunJob& job) {
  // The count includes the present lease: leases 1 to 3 are replayed, the fourth is given up.
  if (job.attempts > kMaxAttempts)
    return {RunVerdict::kUnverifiable, "its replay ended " + std::to_string(kMaxAttempts) + " workers"};
  const std::optional<std::string> bytes = wire::Base64UrlDecode(job.journal);
  // Preset for a failed decode, where Parse is not called; the detail then reads "the journal is
  // not base64url".
  std::string error = "is not base64url";
  const std::optional<journal::Parsed> parsed = bytes ? journal::Parse(*bytes, error) : std::nullopt;
  if (!parsed) return {RunVerdict::kUnverifiable, "the journal " + error};
  const std::string library = libraries_.Find(parsed->header.libraryBuild);
  if (library.empty())
    return {RunVerdict::kUnverifiable, "no trusted library build " + wire::Printable(parsed->header.libraryBuild)};
  const ReplayResult replay = ReplayInSandbox(options_.program, library, *bytes, options_.limits);
  if (!replay.outcome) return {RunVerdict::kUnverifiable, "the replay " + replay.failure};
  return Judge(job, parsed->header.sku, *replay.outcome);
}

bool RunVerifier::VerifyOne() {
  const std::optional<RunJob> job = store_.LeaseRun(options_.worker, options_.leaseSeconds);
  if (!job) return false;
  const Verdict verdict = Verify(*job);
  const bool recorded = store_.FinishRun(job->id, options_.worker, verdict.state, verdict.detail);
  options_.log("run " + std::to_string(job->id) + " of " + wire::Printable(job->gameid) + " (score " +
               std::to_string(job->score) + "): " + verdict.state + ", " + wire::Printable(verdict.detail) +
               (recorded ? "" : " (not recorded: its lease had passed to another worker)"));
  return true;
}

}  // namespace qb::server
