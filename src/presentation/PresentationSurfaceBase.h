// PresentationSurfaceBase.h -- what both presentation surfaces share: the game frame's size, the plane it is
// shown on (10 units high, 10 × w / h wide, centred on the surface) and the invisible touch target over it.
// The play scene places surfaces and maps touches with it; the tiled and single-texture surfaces derive from it.
#pragma once

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb {

namespace platform {
class SceneObject;
}

class PresentationSurfaceBase : public platform::Component {
 public:
  static constexpr float NominalPlaneHeight = 10.0f;

  int width = 0;   // w, the game frame's width in game pixels
  int height = 0;  // h
  // A 1 × 1 quad with a collider and no renderer, child of the surface at its origin, scaled to the plane.
  // Owned by the scene; valid while the surface lives.
  platform::SceneObject* go_Touch = nullptr;

  float PlaneWidth() const;                  // w × 10 / h
  platform::Vector3 UpperLeftCorner() const;   // world position + (−5 w / h, 5, 0)
  platform::Vector3 LowerRightCorner() const;  // world position + (5 w / h, −5, 0)

 protected:
  void CreateTouchTarget();  // needs width and height set
};

}  // namespace qb
