// D1DeviceFlags.h -- what dispatcher1 tells the game library about the device: the platform code, whether
// the platform carries the library at all, and the configuration parameters (device class, developer mode).
// Used through dispatcher1 by the catalogue, the play screen, the attract demo and the tools scenes.
#pragma once

#include <optional>
#include <string_view>

#include "bridge/D1Opcodes.h"

namespace qb {

// The device facts SendConfigurationParameters reports: the run's device class (configure), unless a test
// or tool set configurationOverride.
struct D1ConfigurationFlags {
  bool TV = false;
  bool PC = true;
  bool DebugModeEnabled = false;
};

struct D1DeviceFlags {
  // Fields say who sets and who clears them; dispatcher1::ResetStaticState puts them back (empty).
  struct State {
    std::optional<D1ConfigurationFlags> configurationOverride;  // set by SetDeviceClassForNow
  };
  static State state;

  static constexpr std::optional<D1ConfigurationFlags>& configurationOverride = state.configurationOverride;

  // The override when set, else configure's device class and the play state's developer mode.
  static D1ConfigurationFlags ConfigurationFlags();
  static void SetDeviceClassForNow(std::string_view deviceClass, bool debugMode);  // sets the override
  static void SendConfigurationParameters();

  static D1PLATFORM PlatformCode();            // from the platform kind
  static bool PlatformCarriesNativeLibrary();  // false where the placeholder frame is shown
};

}  // namespace qb
