// SETTINGS.cpp -- store-backed settings with their wrapping rules; only the details mode lives in memory.
#include "persistence/SETTINGS.h"

#include "platform/io/Prefs.h"
#include "platform/scene/StaticState.h"
#include "input/configure.h"

namespace qb {

namespace Prefs = platform::Prefs;

namespace {

// The details mode, the one setting kept in memory: set by SetDetailsType, ATTRACT at every start.
DetailsType g_detailsType = DetailsType::ATTRACT;

// Puts the mode back to its starting value on a static reset; the bool exists so that the
// registration runs during static initialisation.
[[maybe_unused]] const bool g_registered = platform::RegisterStaticReset([] { g_detailsType = DetailsType::ATTRACT; });

}  // namespace

DetailsType SETTINGS::GetDetailsType() { return g_detailsType; }

void SETTINGS::SetDetailsType(DetailsType type) { SetDetailsType(static_cast<int>(type)); }

void SETTINGS::SetDetailsType(int type) {
  // MAXIMUM (2) is also turned into APPINFO, even through the enum overload, so stepping up by one
  // from ATTRACT returns to APPINFO.
  g_detailsType = type < 0 || type > 1 ? DetailsType::APPINFO : static_cast<DetailsType>(type);
}

int SETTINGS::VolumeLevel() {
  const int stored = Prefs::GetInt(s_VolumeLevelKey, kDefaultVolumeLevel);
  // Stepping down from OFF stores -1, which reads as 3 here; the store keeps the -1 until the next
  // write.
  if (stored < 0) return kVolumeHigh;
  if (stored > kVolumeHigh) return kVolumeOff;
  return stored;
}

void SETTINGS::SetVolumeLevel(int level) { Prefs::SetInt(s_VolumeLevelKey, level); }

bool SETTINGS::RandomDemoAlways() { return Prefs::GetInt(s_RandomDemoKey, 0) != 0; }
void SETTINGS::SetRandomDemoAlways(bool random) { Prefs::SetInt(s_RandomDemoKey, random ? 1 : 0); }

int SETTINGS::DefaultBGColorNo() {
  const configure* device = configure::Instance();
  // Without a configure instance the build counts as not a TV; on a TV the result is 5 - 1 = 4.
  return device && device->TV ? kBGColorCount - 1 : 0;
}

void SETTINGS::ConstrainBGColorNo(int& colorNo) {
  if (colorNo < 0 || colorNo >= kBGColorCount) colorNo = 0;
}

int SETTINGS::BGColorNo() {
  int colorNo = Prefs::GetInt(s_BGColorKey, DefaultBGColorNo());
  // The TV default applies only when nothing is stored: a stored 7 reads as 0, on a TV as well.
  ConstrainBGColorNo(colorNo);
  return colorNo;
}

void SETTINGS::SetBGColorNo(int colorNo) {
  ConstrainBGColorNo(colorNo);
  Prefs::SetInt(s_BGColorKey, colorNo);
}

std::string SETTINGS::SouthpawString(bool southPaw) { return std::string("SWAP:") + (southPaw ? "YES" : "NO"); }

std::string SETTINGS::GetStoredRemoteConfig() { return Prefs::GetString(s_RemoteConfigKey(), ""); }

bool SETTINGS::SaveNewRemoteConfig(const std::string& s) {
  // The result tells the caller whether the configuration changed; an empty text with none stored
  // counts as unchanged.
  if (s == GetStoredRemoteConfig()) return false;
  Prefs::SetString(s_RemoteConfigKey(), s);
  return true;
}

}  // namespace qb
