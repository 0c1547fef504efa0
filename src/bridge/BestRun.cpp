// BestRun.cpp -- reading the kept best run of a game back, and what a damaged one costs.
#include "bridge/BestRun.h"

#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Prefs.h"

namespace qb {

namespace DataFolder = platform::DataFolder;
namespace Log = platform::Log;

namespace {

void KeepAside(const std::string& sku, const std::string& file, const std::string& why) {
  const std::string kept = DataFolder::MoveAside(DataFolder::Path() + "/" + file);
  platform::Prefs::DeleteKey(RunJournal::BestRunScoreKey(sku));
  if (kept.empty()) {
    Log::Error("JOURNAL: best run file '" + file + "' " + why + "; it could not be moved aside");
    return;
  }
  Log::Error("JOURNAL: best run file '" + file + "' " + why + "; kept as '" + kept.substr(kept.rfind('/') + 1) +
             "', and the demo of " + sku + " plays at random");
}

}  // namespace

std::optional<RunJournal::Parsed> BestRun::Load(const std::string& sku) {
  const std::string file = RunJournal::BestRunFileName(sku);
  if (!DataFolder::IsPlainFileName(file)) return std::nullopt;
  std::string bytes, why;
  switch (DataFolder::ReadStoredFile(file, bytes, why, RunJournal::kMaxFileBytes)) {
    case DataFolder::ReadResult::Missing: return std::nullopt;
    case DataFolder::ReadResult::Refused: KeepAside(sku, file, why); return std::nullopt;
    case DataFolder::ReadResult::Read: break;
  }
  std::optional<RunJournal::Parsed> journal = RunJournal::Parse(bytes, why);
  if (!journal) {
    KeepAside(sku, file, why);
    return std::nullopt;
  }
  // Another game's run, or one of another library build, is not damaged: it is left where it is, and not shown.
  if (const std::string unplayable = RunJournal::Unplayable(journal->header, sku); !unplayable.empty()) {
    Log::Info("JOURNAL: best run file '" + file + "' " + unplayable + "; it is not shown");
    return std::nullopt;
  }
  return journal;
}

int BestRun::Score(const std::string& sku) { return platform::Prefs::GetInt(RunJournal::BestRunScoreKey(sku), 0); }

}  // namespace qb
