// Escape.h -- the shared back handling of the secondary screens: the Escape key (or a TV controller's escape
// button) and the BACK button lead to one destination, the main menu unless the screen says otherwise.
// A screen adds the component to its own scene object on its first frame.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace qb {

class Escape : public platform::Component {
 public:
  // Where back leads. "mainmenu" at start and again whenever an Escape is created, so a screen that wants
  // another destination sets it after adding the component; the remapping screen returns here without one.
  static const std::string& destination();
  static void SetDestination(std::string scene);
  static void DoEscape();  // accept sound, then to destination

  void Awake() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace qb
