// OrientationChangeSensor.cpp -- noticing a new screen size once per frame and calling back.
#include "ui/OrientationChangeSensor.h"

#include "platform/device/Screen.h"
#include "platform/scene/SceneObject.h"

namespace qb {

namespace Screen = platform::Screen;

// Compares the screen size once a frame with the stored one and runs the action when either side
// differs or the trigger flag is up. Create stores the current size, so a new sensor stays quiet
// until something changes.
OrientationChangeSensor* OrientationChangeSensor::Create(platform::SceneObject* parent, std::function<void()> action) {
  platform::SceneObject* object = platform::SceneObject::Create("OrientationChangeSensor.Create();");
  auto* sensor = object->AddComponent<OrientationChangeSensor>();
  if (parent) object->transform().SetParent(&parent->transform());
  sensor->action = std::move(action);
  sensor->width = Screen::width();
  sensor->height = Screen::height();
  return sensor;
}

// Only raises flags; each action runs in its sensor's next Update.
void OrientationChangeSensor::TriggerAll() {
  for (OrientationChangeSensor* sensor : platform::FindObjectsOfType<OrientationChangeSensor>()) sensor->trigger = true;
}

void OrientationChangeSensor::Update() {
  if (!trigger && Screen::width() == width && Screen::height() == height) return;
  // Lowered before the call, so a TriggerAll made inside the action still counts for the next
  // Update.
  trigger = false;
  if (action) action();
  width = Screen::width();
  height = Screen::height();
}

}  // namespace qb
