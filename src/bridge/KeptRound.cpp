// KeptRound.cpp -- when the kept round is written, erased and read back, and what a damaged one costs.
#include "bridge/KeptRound.h"

#include <cstring>

#include "bridge/PlayState.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"

namespace qb::KeptRound {
namespace {

namespace DataFolder = platform::DataFolder;
namespace Log = platform::Log;

constexpr float kSecondsBetweenWrites = 1;
constexpr size_t kReserve = 256u << 10;  // about an hour of play: the buffer grows only for longer rounds

// Fields are set by Start and cleared by KeepNow (or the static reset).
struct Keeper {
  std::string sku;             // the game whose rounds are kept; "" keeps nothing
  std::string name;            // its file name
  DataFolder::RewrittenFile file;
  std::string bytes;           // the journal as last encoded, kept so a write allocates nothing
  float seconds = 0;           // unscaled time since the last write
  bool onDisk = false;         // a kept file may exist: erase it once no round is under way
  bool failing = false;        // the last write failed (logged once until one works)
  bool tooLong = false;        // the journal stopped growing: this round cannot be kept (logged once)
};
Keeper g;

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { ResetStaticState(); });

// A round is kept while one is under way and the journal still holds the whole session.
bool RoundUnderWay() {
  if (!PlayState::playing || !RunJournal::Recording()) return false;
  if (RunJournal::Full() && !g.tooLong) {
    g.tooLong = true;
    Log::Warning("JOURNAL: the round of " + g.sku + " is too long to keep; leaving it ends it");
  }
  return !RunJournal::Full();
}

void NoteResult(int err, const char* what) {
  if (err == 0) {
    if (g.failing) Log::Info("JOURNAL: the round of " + g.sku + " is kept again");
    g.failing = false;
    return;
  }
  if (!g.failing) Log::Error("JOURNAL: could not " + std::string(what) + " '" + g.file.path() + "': " + std::strerror(err));
  g.failing = true;
}

void Erase() {
  const int err = g.file.Erase();
  NoteResult(err, "erase");
  if (err == 0) g.onDisk = false;
}

// Reads the kept file; a damaged or foreign one is moved aside. nullopt when there is none to replay.
std::optional<RunJournal::Parsed> ReadKept() {
  std::string why;
  switch (DataFolder::ReadStoredFile(g.name, g.bytes, why, RunJournal::kMaxFileBytes)) {
    case DataFolder::ReadResult::Missing: return std::nullopt;
    case DataFolder::ReadResult::Refused: break;
    case DataFolder::ReadResult::Read:
      if (auto journal = RunJournal::ParsePlayable(g.bytes, g.sku, why)) return journal;
      break;
  }
  const std::string kept = DataFolder::MoveAside(DataFolder::Path() + "/" + g.name);
  Log::Error("JOURNAL: the kept round '" + g.name + "' " + why + "; " +
             (kept.empty() ? "it could not be moved aside" : "kept as '" + kept.substr(kept.rfind('/') + 1) + "'") +
             ", and " + g.sku + " starts afresh");
  return std::nullopt;
}

}  // namespace

std::string FileName(const std::string& sku) { return "appprefs_round_" + sku + ".qbrj"; }

std::optional<RunJournal::Parsed> Start(const std::string& sku) {
  ResetStaticState();
  g.name = FileName(sku);
  if (!g.file.Open(g.name)) return std::nullopt;
  g.sku = sku;
  g.bytes.reserve(kReserve);
  std::optional<RunJournal::Parsed> journal = ReadKept();
  g.onDisk = journal.has_value();
  return journal;
}

void Tick(float seconds) {
  if (g.sku.empty()) return;
  g.seconds += seconds;
  if (g.seconds < kSecondsBetweenWrites) return;
  g.seconds = 0;
  if (!RoundUnderWay()) {
    if (g.onDisk) Erase();
    return;
  }
  RunJournal::EncodeInto(g.bytes);
  const int err = g.file.Write(g.bytes);
  NoteResult(err, "write");
  if (err == 0) g.onDisk = true;
}

void KeepNow() {
  if (g.sku.empty()) return;
  if (RoundUnderWay()) {
    RunJournal::EncodeInto(g.bytes);
    if (DataFolder::WriteAllText(g.name, g.bytes)) {
      Log::Info("JOURNAL: kept the round of " + g.sku + " to go on with");
    }
  } else if (g.onDisk) {
    Erase();
  }
  ResetStaticState();
}

void Clear() {
  if (g.sku.empty()) return;
  Erase();
  g.seconds = 0;
}

void ResetStaticState() { g = Keeper{}; }

}  // namespace qb::KeptRound
