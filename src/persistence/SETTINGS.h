// SETTINGS.h -- the shell's global settings: volume level, background colour scheme, the stored remote
// configuration and the demo choice (store-backed, read on every access), and the main menu's details mode
// (memory only). Used by the audio, the options and main menu screens, the colour schemes and remote configuration.
#pragma once

#include <string>

namespace qb {

enum class DetailsType : int { APPINFO = 0, ATTRACT = 1, MAXIMUM = 2 };

struct SETTINGS {
  static constexpr const char* s_VolumeLevelKey = "AudioVolumeLevel";
  static constexpr const char* s_BGColorKey = "BackgroundColor2";
  static constexpr int kDefaultVolumeLevel = 2;  // MEDIUM
  static constexpr int kVolumeHigh = 3;
  static constexpr int kVolumeOff = 0;

  // ATTRACT at every start; a written value below 0 or above 1 becomes APPINFO.
  static DetailsType GetDetailsType();
  static void SetDetailsType(DetailsType type);
  static void SetDetailsType(int type);

  // Reading wraps: a stored value below 0 reads HIGH, 4 or more reads OFF; writing stores the value as given,
  // so callers step with SetVolumeLevel(VolumeLevel() + 1) and the levels cycle OFF, LOW, MEDIUM, HIGH, OFF.
  static int VolumeLevel();
  static void SetVolumeLevel(int level);

  // The background scheme number into ColorSchemes' table of kBGColorCount entries, constrained both ways
  // (out of range becomes 0). The default is the last entry (black) on a TV build, else 0.
  static constexpr int kBGColorCount = 5;
  static int DefaultBGColorNo();
  static void ConstrainBGColorNo(int& colorNo);
  static int BGColorNo();
  static void SetBGColorNo(int colorNo);

  // The main menu's demo plays the player's best run of a game where one is kept, unless this says random
  // presses always (the options screen's DEMO button).
  static constexpr const char* s_RandomDemoKey = "AttractRandomAlways";
  static bool RandomDemoAlways();
  static void SetRandomDemoAlways(bool random);

  static std::string SouthpawString(bool southPaw);  // "SWAP:YES" / "SWAP:NO"

  static std::string s_RemoteConfigKey() { return "RemoteConfig-20191023"; }
  static constexpr const char* s_CreditsKey = "CreditsText";  // the content server's credits, for the credits screen
  static std::string GetStoredRemoteConfig();  // "" when none
  // False (and nothing written) when s is the stored text; else stores s and returns true.
  static bool SaveNewRemoteConfig(const std::string& s);
};

}  // namespace qb
