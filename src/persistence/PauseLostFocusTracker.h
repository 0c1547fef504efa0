// PauseLostFocusTracker.h -- the SKUs of games whose play was interrupted by a pause while running, kept in
// the preferences store until the next launch report reads and clears them.
#pragma once

#include <string>

namespace qb {

struct PauseLostFocusTracker {
  static constexpr const char* s_LastSessionSKUListKey = "LastSessionSKUList";

  static std::string LastSessionSKUList();              // comma-separated; "" when none
  static void SetLastSessionSKUList(const std::string& list);  // flushes the store
  static void RecordPausedLostFocusThisSKU(const std::string& sku);  // appends, "," between entries
  static std::string RetrieveAndClearLastSessionsPauses();  // the list; the stored list becomes ""
};

}  // namespace qb
