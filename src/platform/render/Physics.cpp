// Physics.cpp -- ray against box (slab test in the collider's own space) and the nearest-hit search.
#include "platform/render/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"

namespace qb::platform {

// A hit that was never filled in has no collider and yields null here.
SceneObject* RaycastHit::sceneObject() const { return collider ? collider->sceneObject() : nullptr; }

// Narrows the range [tNear, tFar] axis by axis to where the ray is inside all three slabs; hit is
// written only once every axis has passed.
bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
  // The affine map keeps the ray parameter, so t found in local space is the world distance along the ray.
  const Matrix3x4 toLocal = transform().localToWorldMatrix().Inverse();
  const Vector3 o = toLocal.MultiplyPoint(ray.origin);
  const Vector3 d = toLocal.MultiplyVector(ray.direction);
  const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
  const float lo[3] = {center.x - size.x / 2, center.y - size.y / 2, center.z - size.z / 2};
  const float hi[3] = {center.x + size.x / 2, center.y + size.y / 2, center.z + size.z / 2};
  // Starting at 0 rejects boxes behind the origin, and a ray starting inside the box hits at
  // distance 0.
  float tNear = 0, tFar = maxDistance;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this slab never crosses its faces, so only the origin's position decides,
    // and the division by near zero is avoided.
    if (std::fabs(dir[axis]) < 1e-9f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - origin[axis]) / dir[axis];
    float t1 = (hi[axis] - origin[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    // Must stay strict: a box of depth 0 at z = 0, met from z = -10 along +z, gives tNear = tFar =
    // 10 and still hits.
    if (tNear > tFar) return false;
  }
  hit.collider = this;
  hit.distance = tNear;
  hit.point = ray.GetPoint(tNear);
  return true;
}

std::unique_ptr<Component> BoxCollider::Clone() const {
  auto copy = std::make_unique<BoxCollider>();
  copy->center = center;
  copy->size = size;
  return copy;
}

namespace Physics {

bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance) {
  RaycastHit best;
  bool found = false;
  for (Collider* collider : FindObjectsOfType<Collider>()) {
    if (!collider->isActiveAndEnabled()) continue;
    RaycastHit candidate;
    if (!collider->Raycast(ray, found ? best.distance : maxDistance, candidate)) continue;
    // The collider accepts a distance equal to the limit, so this keeps the first one found on
    // ties.
    if (found && candidate.distance >= best.distance) continue;
    best = candidate;
    found = true;
  }
  if (found && hit) *hit = best;
  return found;
}

}  // namespace Physics
}  // namespace qb::platform
