// Transform.h -- a scene object's place: local position, scale and z rotation under an optional parent.
// World values are derived on every read from the parent chain, so a moved parent never leaves stale children.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

namespace qb::platform {

class SceneObject;

// A 3D affine map (rotation only about z in practice): world = M × local.
struct Matrix3x4 {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  static Matrix3x4 TRS(Vector3 translation, float rotationZDegrees, Vector3 scale);
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;  // no translation
  Matrix3x4 Inverse() const;                // a singular map (zero scale) inverts to the identity
  friend Matrix3x4 operator*(const Matrix3x4& a, const Matrix3x4& b);
};

class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition;
  Vector3 localScale{1, 1, 1};
  float localRotationZ = 0;  // degrees, counter-clockwise seen from the camera

  SceneObject* sceneObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  // Re-parents (null makes this a root). With worldPositionStays the world position and scale are kept.
  // Refuses (with a log line) to make an object its own ancestor.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;  // null outside 0..childCount()-1
  Transform* Find(const std::string& name) const;  // a direct child by object name, or null
  bool IsChildOf(const Transform* ancestor) const;  // true for ancestor itself too

  Vector3 position() const;  // world position
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const;  // product of the scales up the chain
  Matrix3x4 localToWorldMatrix() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  friend class SceneObject;
  friend struct SceneObjectAccess;
  void DetachFromParent();

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;  // in the order they were attached
};

}  // namespace qb::platform
