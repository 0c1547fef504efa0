// Camera.cpp -- orthographic projection between world units and screen pixels.
#include "platform/render/Camera.h"

#include "platform/device/Screen.h"
#include "platform/scene/SceneObject.h"

namespace qb::platform {
namespace {

// Pixels per world unit: the view's height is 2 × orthographicSize units.
float PixelsPerUnit(const Camera& camera) {
  // A size of 0 would divide by zero, so a tiny one takes its place. With a screen 600 pixels high
  // and size 5, the result is 600 / 10 = 60 pixels per unit.
  const float size = camera.orthographicSize != 0 ? camera.orthographicSize : 1e-6f;
  return float(Screen::height()) / (2 * size);
}

}  // namespace

Camera* Camera::main() {
  // If the named object is missing or has no enabled camera, the scan below decides.
  if (SceneObject* object = SceneObject::Find("Main Camera"))
    if (Camera* camera = object->GetComponent<Camera>(); camera && camera->enabled()) return camera;
  for (Component* c : World::Components())  // not FindObjectsOfType: this runs every frame and must not allocate
    if (auto* camera = dynamic_cast<Camera*>(c); camera && camera->isActiveAndEnabled())
      return camera;
  return nullptr;
}

std::unique_ptr<Component> Camera::Clone() const {
  auto copy = std::make_unique<Camera>();
  copy->orthographicSize = orthographicSize;
  copy->backgroundColor = backgroundColor;
  return copy;
}

float Camera::aspect() const { return Screen::height() > 0 ? float(Screen::width()) / Screen::height() : 1; }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 eye = transform().position();
  const float ppu = PixelsPerUnit(*this);
  // The eye lands on the screen's centre. On 800 × 600 at 60 pixels per unit with the eye at (0,
  // 0), world (1, 2) gives (460, 420).
  return {Screen::width() * 0.5f + (world.x - eye.x) * ppu, Screen::height() * 0.5f + (world.y - eye.y) * ppu,
          world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Vector3 eye = transform().position();
  const float ppu = PixelsPerUnit(*this);
  // The exact inverse of WorldToScreenPoint, so (460, 420) in that example gives (1, 2) again;
  // both must use the same scale and centre.
  return {eye.x + (screen.x - Screen::width() * 0.5f) / ppu, eye.y + (screen.y - Screen::height() * 0.5f) / ppu,
          eye.z + screen.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

Vector2 Camera::WorldToRenderPoint(Vector3 world) const {
  const Vector3 p = WorldToScreenPoint(world);
  // Only y is flipped: 420 on a screen 600 high becomes 180 from the top.
  return {p.x, Screen::height() - p.y};
}

}  // namespace qb::platform
