// UIButtonTank1.h -- tank-track steering (scheme tank1): a stick in each bottom corner of the screen, each
// thumb pushing its track forward or back, turned into direction keys; taps and spread thumbs fire.
#pragma once

#include "platform/scene/Component.h"

namespace qb {

namespace platform {
class SceneObject;
}
class VAButton;

class UIButtonTank1 : public platform::Component {
 public:
  static constexpr float Threshhold = 0.3f;  // how far a thumb must push before its track moves

  VAButton* vableft = nullptr;
  VAButton* vabright = nullptr;
  int counter = 0;  // frames seen; its parity alternates moving and turning on one track

  // Adds the tank and its two sticks (raw values only: no keys, no analog, no clamping) to the container.
  static UIButtonTank1* Attach(platform::SceneObject* container);

  void Update() override;
};

}  // namespace qb
