// MicroTouch.cpp -- gathering the platform's touches and the desktop mouse into one list.
#include "touch/MicroTouch.h"

#include <vector>

#include "platform/device/Device.h"

namespace qb {

namespace {

using platform::Input::GetMouseButton;
using platform::Input::GetMouseButtonDown;
using platform::Input::GetMouseButtonUp;
using platform::TouchPhase;

// Merges the desktop mouse and the platform's touches into one list per call. GatherMicroTouches
// clears this shared static vector, puts the mouse in first when it counts, appends the touches,
// and returns a view straight into the vector, so a second caller overwrites what the first still
// holds.
std::vector<MicroTouch>& Buffer() {
  static std::vector<MicroTouch> touches;
  return touches;
}

}  // namespace

std::span<const MicroTouch> MicroTouch::GatherMicroTouches() {
  std::vector<MicroTouch>& touches = Buffer();
  touches.clear();
  if (platform::Device::isDesktop() && !platform::Input::mouseIsFinger() && (GetMouseButton(0) || GetMouseButtonUp(0))) {
    // A press and release within one frame gives a single Ended and no Began.
    const TouchPhase phase = GetMouseButtonUp(0)     ? TouchPhase::Ended  // ended wins over a press this frame
                             : GetMouseButtonDown(0) ? TouchPhase::Began
                                                     : TouchPhase::Moved;
    const platform::Vector2 p = platform::Input::mousePosition();
    touches.push_back({kMouseFingerId, phase, {p.x, p.y, 0}});
  }
  for (const platform::Touch& touch : platform::Input::touches())
    touches.push_back({touch.fingerId, touch.phase, {touch.position.x, touch.position.y, 0}});
  return touches;
}

}  // namespace qb
