// AppEventIdentifierTest.cpp -- the installation's identifier: fixed at the first call, never a short stored text.
#include "online/AppEventIdentifier.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device/Device.h"
#include "platform/io/Prefs.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::Harness;

TEST(AppEventIdentifier, FixedAtTheFirstCallAndNeverAShortStoredText) {
  Harness h{{.width = 64, .height = 64}};
  const std::string device = platform::Device::uniqueDeviceIdentifier();
  EXPECT_EQ(AppEventIdentifier::MyGUID(), device);
  EXPECT_EQ(platform::Prefs::GetString(AppEventIdentifier::s_Key), device);
  platform::Prefs::SetString(AppEventIdentifier::s_Key, "short");
  EXPECT_EQ(AppEventIdentifier::MyGUID(), device);
  EXPECT_EQ(platform::Prefs::GetString(AppEventIdentifier::s_Key), "short");
}

}  // namespace
}  // namespace qb
