// Statistics.h -- per-game usage counters (launches, starts, game overs, seconds played) and the app-wide
// boot and main-menu counts, read and written straight through the preferences store on every access.
// Tallied by the play scene, the frame-results commands, the first scene and the main menu.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qb {

struct Statistics {
  static constexpr const char* s_KeyFormat = "{0}-{1}-{2}";  // "Statistics", SKU, suffix
  static constexpr const char* s_NumLaunches = "NumLaunches";
  static constexpr const char* s_NumPlays = "NumPlays";
  static constexpr const char* s_NumGameOvers = "NumGameOvers";
  static constexpr const char* s_SecondsPlayed = "SecondsPlayed2";
  static constexpr const char* s_BootCountKey = "BootCount-20171029";
  static constexpr const char* s_MainmenuVisitsKey = "MainmenuVisits-20171029";
  static constexpr int kBootCountStart = 10;

  static std::string MakeKey(const std::string& appSKU, const std::string& suffix);  // "Statistics-glim-NumPlays"

  static int GetNumLaunches(const std::string& sku);
  static int GetNumStarts(const std::string& sku);
  static int GetNumGameOvers(const std::string& sku);
  static float GetSecondsPlayed(const std::string& sku);

  // Each tally writes the store and then flushes it to disk.
  static void TallySingleLaunch(const std::string& sku);
  static void TallySingleGameStart(const std::string& sku);
  static void TallySingleGameOver(const std::string& sku);
  static void TallySecondsPlayed(const std::string& sku, float seconds);

  // Sums over the catalogue's enabled games only (enabledSkus); counters of hidden games are ignored.
  static int GetTotalNumStarts();
  static int GetTotalNumGameOvers();
  static float GetTotalSecondsPlayed();

  // The SKUs of the catalogue's enabled games, a hook the app's wiring fills (see app/Wiring.h); while empty
  // there is no enabled game and every total is 0.
  static std::function<std::vector<std::string>()> enabledSkus;

  // Writing either count flushes the store.
  static int BootCount();
  static void SetBootCount(int count);
  static int MainmenuVisits();
  static void SetMainmenuVisits(int count);

  static std::string TimeFormatter(float seconds);  // play time as the menus show it: "299s", "5m"
};

}  // namespace qb
