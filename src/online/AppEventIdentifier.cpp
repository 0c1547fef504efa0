// AppEventIdentifier.cpp -- choosing, storing and reading back the installation's identifier.
#include "online/AppEventIdentifier.h"

#include "platform/device/Device.h"
#include "platform/io/Prefs.h"
#include "platform/scene/Random.h"

namespace qb {

namespace Prefs = platform::Prefs;

std::string AppEventIdentifier::MyGUID() {
  std::string candidate = platform::Random::NewGuid();
  if (std::string device = platform::Device::uniqueDeviceIdentifier(); device.size() >= kMinimumDeviceIdLength)
    candidate = device;
  // An existing key is never overwritten, so a device id that changes later does not replace the
  // stored one.
  if (!Prefs::HasKey(s_Key)) {
    Prefs::SetString(s_Key, candidate);
    Prefs::Save();
  }
  std::string stored = Prefs::GetString(s_Key);
  // A 10-character device id passes the minimum of 8 and is stored, but fails the 16 here, so the
  // candidate is returned.
  return stored.size() < kMinimumStoredLength ? candidate : stored;
}

}  // namespace qb
