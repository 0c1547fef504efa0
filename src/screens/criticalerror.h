// criticalerror.h -- the "criticalerror" scene: a fatal error in yellow on dark red, with no way out but
// closing the app. Reached when the game library cannot be loaded (start-up) or refuses the version
// handshake (the catalogue); both leave their text in dispatcher1::criticalErrorMessage.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qb {

class criticalerror : public platform::Component {
 public:
  static constexpr const char* kSceneName = "criticalerror";
  static void BuildScene();  // "criticalerror" with this screen and a frame limiter: nothing here moves

  // The text shown: the catalogue's or start-up's message, "unspecified error" when there is none.
  static std::string errorMessage();

  void Start() override;
  void OnGUI() override;
};

}  // namespace qb
