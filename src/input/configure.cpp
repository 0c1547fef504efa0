// configure.cpp -- the device class from the command line's --device or the shipped resource "zelkconfig".
#include "input/configure.h"

#include "platform/io/LaunchOptions.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace qb {

configure::DeviceClass configure::FromConfigText(const std::optional<std::string>& text) {
  DeviceClass c;
  // Absent, empty and one-character texts keep both flags false, which means touch.
  if (!text || text->size() <= 1) return c;
  // Only the beginning is compared, so a trailing line break does no harm; case matters, and "TV"
  // gives touch.
  c.TV = text->starts_with("tv");
  c.PC = text->starts_with("pc");
  return c;
}

// Unlike the config text, the flag must match in full: "tv2" gives nullopt.
std::optional<configure::DeviceClass> configure::FromDeviceFlag(std::string_view flag) {
  if (flag == "tv") return DeviceClass{true, false};
  if (flag == "pc") return DeviceClass{false, true};
  if (flag == "touch") return DeviceClass{false, false};
  return std::nullopt;
}

configure::DeviceClass configure::Decide() {
  const std::string& flag = platform::LaunchOptions::Current().device;
  if (auto given = FromDeviceFlag(flag)) return *given;
  // An empty flag falls through silently; only a misspelt one is worth a warning.
  if (!flag.empty()) platform::Log::Warning("CONFIGURE: unknown device class '" + flag + "', using the resource");
  return FromConfigText(platform::Resources::TryReadText(s_ConfigResource));
}

void configure::Awake() {
  const DeviceClass c = Decide();
  TV = c.TV;
  PC = c.PC;
}

}  // namespace qb
