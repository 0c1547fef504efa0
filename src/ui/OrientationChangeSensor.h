// OrientationChangeSensor.h -- calls its owner back when the screen size changes (a rotation, a window
// resize), so a screen can redo what depends on the screen's shape. The play scene refits its picture with it.
#pragma once

#include <functional>

#include "platform/scene/Component.h"

namespace qb {

namespace platform {
class SceneObject;
}

class OrientationChangeSensor : public platform::Component {
 public:
  // A new scene object "OrientationChangeSensor.Create();" under parent (so it goes with its owner) carrying
  // the sensor, which remembers the screen size of now. The action is not called here: an owner that needs
  // the work done at once calls it itself. Owned by the scene.
  static OrientationChangeSensor* Create(platform::SceneObject* parent, std::function<void()> action);
  // Every sensor in existence calls its action on its next frame, whatever the size.
  static void TriggerAll();

  std::function<void()> action;
  bool trigger = false;
  int width = 0, height = 0;  // the screen size last seen, in pixels

  void Update() override;
};

}  // namespace qb
