// Transform.cpp -- affine maps and the parent chain.
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Log.h"
#include "platform/scene/SceneObject.h"

namespace qb::platform {

// Scales first, then rotates about z, then translates. With t (5, 0, 0), 90 degrees and s (2, 1,
// 1), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Matrix3x4 Matrix3x4::TRS(Vector3 t, float rotationZDegrees, Vector3 s) {
  const float radians = rotationZDegrees * float(M_PI) / 180.0f;
  const float c = std::cos(radians), n = std::sin(radians);
  Matrix3x4 r;
  r.m[0][0] = c * s.x; r.m[0][1] = -n * s.y; r.m[0][2] = 0;   r.m[0][3] = t.x;
  r.m[1][0] = n * s.x; r.m[1][1] = c * s.y;  r.m[1][2] = 0;   r.m[1][3] = t.y;
  r.m[2][0] = 0;       r.m[2][1] = 0;        r.m[2][2] = s.z; r.m[2][3] = t.z;
  return r;
}

Vector3 Matrix3x4::MultiplyPoint(Vector3 p) const {
  Vector3 v = MultiplyVector(p);
  return {v.x + m[0][3], v.y + m[1][3], v.z + m[2][3]};
}

Vector3 Matrix3x4::MultiplyVector(Vector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
}

// The product applies b first, then a.
Matrix3x4 operator*(const Matrix3x4& a, const Matrix3x4& b) {
  Matrix3x4 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The unstored fourth row counts as 0 0 0 1, so a's own translation enters only the last
      // column.
      float sum = j == 3 ? a.m[i][3] : 0;
      for (int k = 0; k < 3; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

Matrix3x4 Matrix3x4::Inverse() const {
  const auto& a = m;
  const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                    a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                    a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  // Near-zero determinants count as singular too: a uniform scale of 0.00001 gives about 1e-15 and
  // yields the identity.
  if (std::fabs(det) < 1e-12f) return {};
  const float inv = 1.0f / det;
  Matrix3x4 r;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  // Undoing p' = A p + t gives p = A⁻¹ p' - A⁻¹ t, so the translation needs the finished 3x3 part.
  const Vector3 t = r.MultiplyVector({a[0][3], a[1][3], a[2][3]});
  r.m[0][3] = -t.x;
  r.m[1][3] = -t.y;
  r.m[2][3] = -t.z;
  return r;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[size_t(index)] : nullptr;
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* child : children_)
    if (child->owner_->name == name) return child;
  return nullptr;
}

// The walk starts at this object itself, which is how SetParent also refuses an object as its own
// parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("SCENE: '" + owner_->name + "' cannot become a child of its own descendant '" +
               parent->owner_->name + "'");
    return;
  }
  // Both are derived from the parent chain, so they must be read before the old link is cut.
  const Vector3 worldPosition = position();
  const Vector3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 becomes 3 locally; a zero parent scale leaves
    // the world value undivided. localRotationZ is not adjusted, so the object turns with its new
    // parent.
    auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
    localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                  divide(worldScale.z, parentScale.z)};
    SetPosition(worldPosition);
  }
  // Runs last, once links and local values are settled, and also when worldPositionStays is false.
  owner_->OnHierarchyChanged();
}

Matrix3x4 Transform::localToWorldMatrix() const {
  const Matrix3x4 local = Matrix3x4::TRS(localPosition, localRotationZ, localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// An object's own rotation and scale do not move its origin, so the parent's map is enough.
Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale;
  // Multiplies axis by axis and ignores rotation: a child turned 90 degrees under a parent scaled
  // (2, 1, 1) reports x scale 2, though its x axis lies along the parent's unscaled y.
  for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
  return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Each call rebuilds and inverts the whole chain; if that map is singular, the point comes back
  // unchanged.
  return localToWorldMatrix().Inverse().MultiplyPoint(world);
}

}  // namespace qb::platform
