// AppEventIdentifier.h -- the installation's identifier, sent as "userid" with every score and event post.
#pragma once

#include <string>

namespace qb {

struct AppEventIdentifier {
  static constexpr const char* s_Key = "AppEventIdentifier2";
  static constexpr size_t kMinimumStoredLength = 16;  // a shorter stored text is never returned
  static constexpr size_t kMinimumDeviceIdLength = 8;  // a shorter device id is not used

  // Fixed at the first call on an installation: the device's unique id when it has at least 8 characters,
  // else a fresh GUID, stored at once. While the stored text is shorter than 16 characters, each call returns
  // that candidate instead (so a fresh random one when the device id is short) and the key stays as it is.
  static std::string MyGUID();
};

}  // namespace qb
