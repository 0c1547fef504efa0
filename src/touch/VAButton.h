// VAButton.h -- the floating virtual stick: a finger put down anywhere in a large area gets a ring centred
// where it landed, and moving away from that point deflects the stick into hard keys (vab8 schemes), the two
// analog channels (v-analog), or raw values for the tank (UIButtonTank1).
#pragma once

#include <memory>
#include <string>

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

namespace platform {
class Texture2D;
}

/*
 * Deflection units: x grows rightward, y upward; 1 is deflectionRadius pixels from the landing point. The
 * stick does not slide with the play state: while no game is played it lets go of its finger, reacts to
 * nothing and draws nothing. A touch shorter than 0.2 s is noted as a tap for a reader to clear.
 */
class VAButton : public platform::Component {
 public:
  std::shared_ptr<platform::Texture2D> t2d_button_ring;  // loaded on the first frame
  platform::Rect r_button_ring;    // a square of 0.2 × screen height, centred where the finger landed
  platform::Rect r_button_finger;  // a square of 0.14 × screen height, following the finger
  int XAnalogChannel = 0;
  int YAnalogChannel = 1;
  bool constrainX = false;  // x deflection is always 0
  bool constrainY = false;  // y deflection is always 0
  bool analog = false;      // send the deflection to the two analog channels
  bool directUDLR = true;   // turn the deflection into hard keys
  bool doClamp = false;     // each axis to -1 … 1
  bool doNormalize = false;  // a deflection of length 1 or more down to length 1
  std::string label;
  platform::Color labelColor{0.7f, 0.7f, 0.7f, 1};
  platform::Rect r_downable;  // the touch area, GUI pixels; set by the layout
  platform::Vector3 outputRaw;  // the last deflection before the dead zone
  platform::Vector3 output;     // this frame's deflection after the dead zone; zero with no finger
  float minMagnitude = 0;       // the dead-zone radius; 0 means the default 0.2
  bool detectedTap = false;     // set by a touch under 0.2 s; cleared by its reader
  bool fingerDown = false;
  float beganTime = 0;
  float deflectionRadius = 0;  // half the finger marker's side, 0.07 × screen height
  bool constrainFingerCenterWithinRing = true;
  platform::Vector2 v2down;  // where the finger landed, GUI pixels
  int fingerId = 0;

  bool checkIfActive() const { return fingerDown; }

  void UpdatePosition(platform::Vector2 p);  // only while fingerDown
  void CheckConstraints();                   // the marker's centre kept inside the ring's square

  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnDestroy() override;
};

}  // namespace qb
