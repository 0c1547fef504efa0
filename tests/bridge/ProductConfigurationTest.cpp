// ProductConfigurationTest.cpp -- which shipped and remote configuration files each device class and platform reads.
#include "bridge/ProductConfiguration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Harness.h"

namespace qb {
namespace {

using testing::Harness;

// Each row of the table gets a fresh Harness for its device class and platform, and
// ProductConfiguration is then asked for its local resource names and its remote file name. The
// names are compared as an ordered vector, so the shared entry has to come before the platform's
// own.
TEST(ProductConfigurationResources, FollowTheDeviceClassAndPlatformKind) {
  using platform::PlatformKind;
  struct Case {
    const char* device;
    PlatformKind kind;
    std::vector<std::string> names;
    const char* remote;
  };
  const Case cases[] = {
      {"tv", PlatformKind::Android, {"config_local_tv"}, "config_tv_170.txt"},
      {"pc", PlatformKind::LinuxPlayer, {"config_local_non_tv", "config_local_pc"}, "config_170.txt"},
      {"pc", PlatformKind::WindowsPlayer, {"config_local_non_tv", "config_local_pc"}, "config_170.txt"},
      {"touch", PlatformKind::Android, {"config_local_non_tv", "config_local_android"}, "config_170.txt"},
      {"touch", PlatformKind::IPhonePlayer, {"config_local_non_tv", "config_local_ios"}, "config_170.txt"},
      {"pc", PlatformKind::OSXEditor, {"config_local_non_tv", "config_local_ios"}, "config_170.txt"},
      {"touch", PlatformKind::Other, {"config_local_non_tv"}, "config_170.txt"},
  };
  for (const auto& c : cases) {
    // The two calls below take no arguments, so the harness must exist first: it alone carries the
    // row's device and platform to them.
    Harness harness({.device = c.device, .platform = c.kind});
    EXPECT_EQ(ProductConfiguration::LocalConfigResources(), c.names) << c.device;
    EXPECT_EQ(ProductConfiguration::GetRemoteConfigFilename(), c.remote) << c.device;
  }
}

}  // namespace
}  // namespace qb
