// CreditsReader.h -- fetches the credits text once per run, when the options screen first opens, and keeps it
// under "CreditsText" for the credits screen (which falls back to the built-in text when it is absent).
#pragma once

#include "platform/scene/Component.h"

namespace qb {

class CreditsReader : public platform::Component {
 public:
  static constexpr const char* kObjectName = "CreditsReader.Create();";
  static constexpr size_t kShortestKept = 21;  // a text of 20 characters or fewer deletes the stored one

  static bool HaveLaunched();  // a reader was started in this run

  // Null when a reader was already started in this run, even if its fetch failed.
  static CreditsReader* Create();

  void Start() override;

 private:
  platform::Task Fetch();
};

}  // namespace qb
