// PauseLostFocusTracker.cpp -- the interrupted-play list in the preferences store.
#include "persistence/PauseLostFocusTracker.h"

#include "platform/io/Prefs.h"

namespace qb {

namespace Prefs = platform::Prefs;

// Keeps a comma-separated list of SKUs as one string in the preferences store, saved at each
// change. Recording reads the list and writes it back longer; retrieving hands it over and empties
// it.
std::string PauseLostFocusTracker::LastSessionSKUList() { return Prefs::GetString(s_LastSessionSKUListKey, ""); }

void PauseLostFocusTracker::SetLastSessionSKUList(const std::string& list) {
  Prefs::SetString(s_LastSessionSKUListKey, list);
  Prefs::Save();
}

void PauseLostFocusTracker::RecordPausedLostFocusThisSKU(const std::string& sku) {
  const std::string list = LastSessionSKUList();
  // Duplicates are kept: "a" recorded twice gives "a,a".
  SetLastSessionSKUList(list.empty() ? sku : list + "," + sku);
}

std::string PauseLostFocusTracker::RetrieveAndClearLastSessionsPauses() {
  const std::string list = LastSessionSKUList();
  // Cleared and saved before the list is returned, so a stop afterwards loses it rather than
  // reporting it twice.
  SetLastSessionSKUList("");
  return list;
}

}  // namespace qb
