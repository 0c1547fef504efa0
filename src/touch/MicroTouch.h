// MicroTouch.h -- one uniform list of this frame's touches, with the mouse folded in as finger -99 on the
// desktop platform kinds. Every touch control and the play screen's picture touches read it.
#pragma once

#include <span>

#include "platform/Types.h"
#include "platform/input/Input.h"

namespace qb {

struct MicroTouch {
  static constexpr int kMouseFingerId = platform::Input::kMouseFingerId;

  int fingerId = 0;
  platform::TouchPhase phase = platform::TouchPhase::Began;
  platform::Vector3 position;  // pointer coordinates (origin bottom left, y up), z = 0

  // The mouse first while its primary button is held or was let go this frame (desktop kinds only; on a
  // touch platform the mouse is already one of the platform's touches, with the same id), then every
  // platform touch in the platform's order. Rebuilt on every call into one buffer that keeps its room, so
  // gathering allocates nothing once the most fingers seen have been seen; valid until the next call.
  static std::span<const MicroTouch> GatherMicroTouches();
};

}  // namespace qb
