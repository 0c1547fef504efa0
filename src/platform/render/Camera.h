// Camera.h -- the orthographic camera component: what part of the world the screen shows, and the maps between
// world points and pointer coordinates (pixels, origin bottom left, y up). The camera looks along +z from its
// transform's world position; its rotation and scale do not affect the view.
#pragma once

#include "platform/Types.h"
#include "platform/scene/Component.h"

namespace qb::platform {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float orthographicSize = 5;  // half the view's height in world units
  Color backgroundColor = Color::Black();  // the frame is cleared with it when this is the main camera

  // The enabled camera on the active object named "Main Camera", else the first enabled camera; null if none.
  static Camera* main();

  std::unique_ptr<Component> Clone() const override;

  float aspect() const;  // screen width / height
  // x, y in pointer coordinates; z = distance in front of the camera along its view.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;  // screen.z = distance in front of the camera
  Ray ScreenPointToRay(Vector3 screen) const;        // starts on the camera's plane, points along +z
  // Pointer coordinates to the renderer's pixel coordinates (y down) and back; the world pass uses it.
  Vector2 WorldToRenderPoint(Vector3 world) const;
};

}  // namespace qb::platform
