// ConfigurationReader.h -- fetches the remote product configuration (the "enable:SKU" / "disable:SKU" lines
// the catalogue applies over its own) at launch and every few hours after, keeps it in the preferences store
// and raises a flag when it changed, so the main menu rebuilds its list. One reader runs per app, on a scene
// object that survives scene changes; the first scene and the main menu ask for it.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qb {

class ConfigurationReader : public platform::Component {
 public:
  static constexpr const char* kObjectName = "ConfigurationReader.Create();";
  static constexpr float kSecondsAfterError = 600;
  static constexpr float kSecondsAfterHtml = 720;
  static constexpr float kSecondsBeforeNextPass = 60;

  static void Create();  // starts the reader unless one runs
  // Whether a fetched configuration differed from the stored one since the last call; clears the flag.
  static bool CheckAndResetUpdated();
  static ConfigurationReader* instance();  // the running reader, or null

  static std::string URL();  // ContentBaseURL + "quillbox/" + the file for this device kind

  void Start() override;
  void OnDestroy() override;

 private:
  platform::Task Loop();
};

}  // namespace qb
