// D1DeviceFlags.cpp -- the platform code and the configuration parameters sent to the game library.
#include "bridge/D1DeviceFlags.h"

#include "bridge/PlayState.h"
#include "bridge/dispatcher1.h"
#include "input/configure.h"
#include "platform/device/Device.h"

namespace qb {

D1DeviceFlags::State D1DeviceFlags::state;

D1ConfigurationFlags D1DeviceFlags::ConfigurationFlags() {
  if (configurationOverride) return *configurationOverride;
  // The run's device class; while the app quits the singleton is gone, so decide it again from the same inputs.
  const configure* device = configure::Instance();
  const configure::DeviceClass c = device ? configure::DeviceClass{device->TV, device->PC} : configure::Decide();
  D1ConfigurationFlags flags;
  flags.TV = c.TV;
  flags.PC = c.PC;
  flags.DebugModeEnabled = PlayState::DebugModeEnabled;
  return flags;
}

void D1DeviceFlags::SendConfigurationParameters() {
  const D1ConfigurationFlags f = ConfigurationFlags();
  dispatcher1::SetParameter("configure.pc", f.PC);
  dispatcher1::SetParameter("configure.tv", f.TV);
  dispatcher1::SetParameter("configure.ctrlr", f.TV);  // a controller is assumed exactly on TV
  dispatcher1::SetParameter("configure.touch", !f.TV && !f.PC);
  dispatcher1::SetParameter("configure.keyboard", f.PC);
  dispatcher1::SetParameter("configure.showhowtoplay", true);
  dispatcher1::SetParameter("debug.enabled", f.DebugModeEnabled);
  dispatcher1::SetParameter("debug.developer", f.DebugModeEnabled || platform::Device::isEditor());
}

void D1DeviceFlags::SetDeviceClassForNow(std::string_view deviceClass, bool debugMode) {
  configurationOverride = D1ConfigurationFlags{deviceClass == "tv", deviceClass == "pc", debugMode};
}

D1PLATFORM D1DeviceFlags::PlatformCode() {
  switch (platform::Device::platformKind()) {
    case platform::PlatformKind::WindowsPlayer: return D1PLATFORM::WINDOWS;
    case platform::PlatformKind::OSXPlayer: return D1PLATFORM::MACOSX;
    case platform::PlatformKind::IPhonePlayer: return D1PLATFORM::IOS;
    case platform::PlatformKind::Android: return D1PLATFORM::ANDROID;
    default: return D1PLATFORM::UNDEFINED;  // Linux, the editors and anything else
  }
}

bool D1DeviceFlags::PlatformCarriesNativeLibrary() {
  return platform::Device::platformKind() != platform::PlatformKind::Other;
}

}  // namespace qb
