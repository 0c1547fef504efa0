// Physics.h -- colliders and ray casts against them; enough to tell which object a touch ray hits.
#pragma once

#include <limits>

#include "platform/Types.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace qb::platform {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  float distance = 0;  // along the ray, in units of its direction's length
  SceneObject* sceneObject() const;
};

class Collider : public Component {
 public:
  // The nearest hit of the ray with this collider within maxDistance, in world space.
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) = 0;
};

// A box in the object's space, transformed with it (so a scaled quad's collider is scaled too). The built-in
// quad's box is 1 × 1 × 0: a flat rectangle, hit by rays crossing its plane.
class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1, 1, 1};
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) override;
  std::unique_ptr<Component> Clone() const override;
};

namespace Physics {

// The nearest enabled collider on an active object that the ray hits; false (hit untouched) when none.
bool Raycast(const Ray& ray, RaycastHit* hit = nullptr, float maxDistance = std::numeric_limits<float>::infinity());

}  // namespace Physics
}  // namespace qb::platform
