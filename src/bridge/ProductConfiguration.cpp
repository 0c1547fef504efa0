// ProductConfiguration.cpp -- the enabled-SKU list from configuration texts.
#include "bridge/ProductConfiguration.h"

#include <algorithm>

#include "wire/ProtocolText.h"
#include "bridge/dispatcher1.h"
#include "input/configure.h"
#include "persistence/SETTINGS.h"
#include "platform/device/Device.h"
#include "platform/io/Resources.h"
#include "platform/scene/StaticState.h"

namespace qb {

namespace {

using protocol::Lines;
using protocol::Split;

// A device record that does not exist yet counts as "not a TV", so the pointer is tested before
// the flag is read.
bool IsTvDevice() {
  const configure* device = configure::Instance();
  return device && device->TV;
}

// The second resource by platform kind; Linux counts as a desktop build.
const char* PlatformConfigResource(platform::PlatformKind kind) {
  using platform::PlatformKind;
  // Other leaves the switch and ends at the nullptr below, which LocalConfigResources takes as "no
  // second resource".
  switch (kind) {
    case PlatformKind::IPhonePlayer:
    case PlatformKind::WindowsEditor:
    case PlatformKind::OSXEditor: return "config_local_ios";
    case PlatformKind::LinuxPlayer:
    case PlatformKind::WindowsPlayer:
    case PlatformKind::OSXPlayer:
    case PlatformKind::WebGLPlayer: return "config_local_pc";
    case PlatformKind::Android: return "config_local_android";
    case PlatformKind::Other: break;
  }
  return nullptr;
}

// The reset assigns into the existing object. The public names such as EnableAllApps are
// references to its members, so they stay valid and read the cleared values.
[[maybe_unused]] const bool registered = platform::RegisterStaticReset([] { ProductConfiguration::state = {}; });

}  // namespace

ProductConfiguration::State ProductConfiguration::state;

// Lines act in order on the list they are given, so a later text can take back what an earlier one
// enabled. Starting from {A}, "enable:A" gives {A, A} and "disable:A" then gives {A}: A is still
// enabled.
void ProductConfiguration::ProcessConfigFile(const std::string& text, std::vector<std::string>& list) {
  for (const std::string& line : Lines(text)) {
    const std::vector<std::string> parts = Split(line, ':');
    // A line such as "enable:A:B" has three parts and is dropped whole, not read as SKU "A".
    if (parts.size() != 2) continue;
    if (parts[0] == "enable") {
      list.push_back(parts[1]);
    } else if (parts[0] == "disable") {
      auto found = std::find(list.begin(), list.end(), parts[1]);
      // Only the first match goes. The test is needed because erasing end() is undefined, and a
      // SKU may be disabled without ever having been enabled.
      if (found != list.end()) list.erase(found);
    }
  }
}

std::vector<std::string> ProductConfiguration::LocalConfigResources() {
  // A TV gets this one resource alone; the platform's own resource is not added to it.
  if (IsTvDevice()) return {"config_local_tv"};
  std::vector<std::string> names{"config_local_non_tv"};
  if (const char* second = PlatformConfigResource(platform::Device::platformKind())) names.emplace_back(second);
  return names;
}

std::vector<std::string> ProductConfiguration::GetEnabledApps() {
  std::vector<std::string> enabled;
  for (const std::string& name : LocalConfigResources())
    if (auto text = platform::Resources::TryReadText(name)) ProcessConfigFile(*text, enabled);
  // The remote text comes last so that its "disable" lines can remove what the local resources
  // enabled. A resource that could not be read has simply added nothing by now.
  ProcessConfigFile(SETTINGS::GetStoredRemoteConfig(), enabled);
  return enabled;
}

int ProductConfiguration::CountEnabledApps() { return static_cast<int>(GetEnabledApps().size()); }

bool ProductConfiguration::CheckSKUEnabled(const std::string& sku) {
  // The switches answer before any text is read. Without the emptiness test an empty sku would
  // match an unset PlayedThisRun and count as enabled.
  if (EnableAllApps || (!PlayedThisRun.empty() && sku == PlayedThisRun)) return true;
  const std::vector<std::string> enabled = GetEnabledApps();
  return std::find(enabled.begin(), enabled.end(), sku) != enabled.end();
}

std::string ProductConfiguration::GetRemoteConfigFilename() {
  return IsTvDevice() ? "config_tv_170.txt" : "config_170.txt";
}

void ProductConfiguration::SetEnableAndUnlockAllApps(bool on) {
  // The switch must be set before the hook runs, so that a rebuild asking CheckSKUEnabled sees the
  // new value. With no hook filled in, only the switch changes.
  EnableAllApps = on;
  if (reloadGameList) reloadGameList();
}

}  // namespace qb
