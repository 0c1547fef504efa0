// Statistics.cpp -- counters straight through the preferences store; tallies flush at once so a crash
// right after a game over still counts it.
#include "persistence/Statistics.h"

#include <cmath>
#include <cstdio>

#include "platform/io/Prefs.h"
#include "platform/scene/StaticState.h"

namespace qb {

namespace Prefs = platform::Prefs;

// Keeps usage counters in the preferences store, with no copy in memory. Per-game counters get
// their key from MakeKey, and each tally reads the old value, adds to it and flushes. The totals
// ask this callback for the SKUs to include and add up the matching per-game getter.
std::function<std::vector<std::string>()> Statistics::enabledSkus;

namespace {

[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { Statistics::enabledSkus = nullptr; });

// A key not yet stored counts as 0, so the first tally creates it with the amount itself.
void AddInt(const std::string& key, int amount) {
  Prefs::SetInt(key, Prefs::GetInt(key, 0) + amount);
  Prefs::Save();
}

// Calling an empty std::function throws, so an unset callback is turned into an empty list here.
std::vector<std::string> EnabledSkus() { return Statistics::enabledSkus ? Statistics::enabledSkus() : std::vector<std::string>{}; }

// Value is named by the caller and sets the type of the sum; with two enabled games at 3 and 4
// starts the int total is 7.
template <class Value, class Getter>
Value SumOverEnabled(Getter get) {
  Value total = 0;
  for (const std::string& sku : EnabledSkus()) total += get(sku);
  return total;
}

// MakeKey for a read, written into one kept buffer: the menu reads a counter of every game each frame, and a
// fresh string per read would allocate. The view is valid until the next call.
std::string_view ReadKey(const std::string& sku, std::string_view suffix) {
  static std::string key;
  key.assign("Statistics-").append(sku).append("-").append(suffix);
  return key;
}

}  // namespace

// The result is the stored key itself, so changing its shape makes existing counters read as 0.
std::string Statistics::MakeKey(const std::string& appSKU, const std::string& suffix) {
  return "Statistics-" + appSKU + "-" + suffix;
}

int Statistics::GetNumLaunches(const std::string& sku) { return Prefs::GetInt(ReadKey(sku, s_NumLaunches), 0); }
int Statistics::GetNumStarts(const std::string& sku) { return Prefs::GetInt(ReadKey(sku, s_NumPlays), 0); }
int Statistics::GetNumGameOvers(const std::string& sku) { return Prefs::GetInt(ReadKey(sku, s_NumGameOvers), 0); }
float Statistics::GetSecondsPlayed(const std::string& sku) {
  return Prefs::GetFloat(ReadKey(sku, s_SecondsPlayed), 0.0f);
}

void Statistics::TallySingleLaunch(const std::string& sku) { AddInt(MakeKey(sku, s_NumLaunches), 1); }
void Statistics::TallySingleGameStart(const std::string& sku) { AddInt(MakeKey(sku, s_NumPlays), 1); }
void Statistics::TallySingleGameOver(const std::string& sku) { AddInt(MakeKey(sku, s_NumGameOvers), 1); }

// The float counterpart of AddInt, which handles only int values.
void Statistics::TallySecondsPlayed(const std::string& sku, float seconds) {
  const std::string key = MakeKey(sku, s_SecondsPlayed);
  Prefs::SetFloat(key, Prefs::GetFloat(key, 0.0f) + seconds);
  Prefs::Save();
}

int Statistics::GetTotalNumStarts() { return SumOverEnabled<int>(GetNumStarts); }
int Statistics::GetTotalNumGameOvers() { return SumOverEnabled<int>(GetNumGameOvers); }
float Statistics::GetTotalSecondsPlayed() { return SumOverEnabled<float>(GetSecondsPlayed); }

int Statistics::BootCount() { return Prefs::GetInt(s_BootCountKey, kBootCountStart); }

void Statistics::SetBootCount(int count) {
  Prefs::SetInt(s_BootCountKey, count);
  Prefs::Save();
}

int Statistics::MainmenuVisits() { return Prefs::GetInt(s_MainmenuVisitsKey, 0); }

void Statistics::SetMainmenuVisits(int count) {
  Prefs::SetInt(s_MainmenuVisitsKey, count);
  Prefs::Save();
}

std::string Statistics::TimeFormatter(float seconds) {
  if (!std::isfinite(seconds)) seconds = 0;  // a damaged counter must not make the text undefined
  // Whole units printed from a double, as a damaged counter can exceed every integer type.
  auto whole = [](double value, const char* unit) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f%s", std::trunc(value) + 0.0, unit);  // + 0.0: no "-0"
    return std::string(text);
  };
  if (seconds < 300) return whole(seconds, "s");
  return whole(static_cast<double>(seconds) / 60, "m");
}

}  // namespace qb
