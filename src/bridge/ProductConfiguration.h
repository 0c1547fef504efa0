// ProductConfiguration.h -- which games this build shows: the app's configuration resources plus the stored
// remote configuration, as "enable:SKU" / "disable:SKU" lines; and the build-wide switches.
// Read by the catalogue (dispatcher1), the frame-results parser and the developer gesture of the side buttons.
#pragma once

#include <string>
#include <vector>

namespace qb {

struct ProductConfiguration {
  // Fields say who sets and who clears them; the static-state reset puts them back (the hook empty, until
  // the wiring fills it again).
  struct State {
    bool EnableAllApps = false;         // show every game and skip the late reveal; set by
                                        // SetEnableAndUnlockAllApps (the developer gesture)
    bool DisplayErrorMessages = false;  // show the game's "err:" and "log:" texts on screen; set by the
                                        // developer gesture
    std::string PlayedThisRun;  // a held-back SKU that --play shows for this run only; set by start-up
    // Hook (app/Wiring): loading::TriggerReloadAllGames, which sends the app through the loading screen.
    void (*reloadGameList)() = nullptr;
  };
  static State state;

  static constexpr bool& EnableAllApps = state.EnableAllApps;
  static constexpr bool& DisplayErrorMessages = state.DisplayErrorMessages;
  static constexpr std::string& PlayedThisRun = state.PlayedThisRun;
  static constexpr auto& reloadGameList = state.reloadGameList;

  static constexpr const char* SingleSKUBuild = nullptr;  // this build carries many games
  static constexpr bool CheatModeAccessible = true;

  // Recomputed at every call: the local resources for this device and platform, then the remote text.
  static std::vector<std::string> GetEnabledApps();
  static int CountEnabledApps();  // duplicates counted
  static bool CheckSKUEnabled(const std::string& sku);
  // Lines split at "\n", each at ":"; exactly two parts "enable"/"disable" and a SKU add one occurrence /
  // remove one if present. Everything else is ignored, untrimmed.
  static void ProcessConfigFile(const std::string& text, std::vector<std::string>& list);
  static std::vector<std::string> LocalConfigResources();  // the resource names that apply here, in order
  static std::string GetRemoteConfigFilename();  // "config_tv_170.txt" on TV, else "config_170.txt"

  // Sets EnableAllApps and has the catalogue rebuilt the one way every rebuild goes: through the loading
  // screen (the hook reloadGameList).
  static void SetEnableAndUnlockAllApps(bool on);
};

}  // namespace qb
