// Component.h -- the base of every behaviour attached to a scene object, and the callbacks the engine makes.
// The order of the callbacks over a frame is written in Engine::RunFrame; this header says when each one fires.
#pragma once

#include <memory>

#include "platform/scene/Task.h"

namespace qb::platform {

class SceneObject;
class Transform;

class Component {
 public:
  Component() = default;
  virtual ~Component();  // stops the component's tasks
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Awake: once, when added to an active object (or when its object first becomes active).
  // OnEnable / OnDisable: whenever "enabled and on an object active in the hierarchy" turns on / off; a
  //   destroyed component gets its last OnDisable before OnDestroy.
  // Start: once, at frame step 4 of the first frame it is enabled, before its first Update.
  // Update / LateUpdate / OnGUI: every frame while enabled on an active object, in creation order.
  // OnApplicationFocus: the window lost focus, or got it back after losing it (its first focus is no change).
  // OnApplicationPause: the system suspended the app (minimised window, mobile background) or resumed it.
  // OnApplicationQuit: once, when the app quits, before objects are torn down.
  // OnDestroy: once, when the deferred destroy runs (end of frame) or the scene is unloaded.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;  // enabled, on an object active in the hierarchy, not being destroyed
  bool destroyPending() const { return destroyPending_; }

  SceneObject* sceneObject() const { return object_; }  // the owner; never null once added
  Transform& transform() const;

  // A copy of this component's settings for Instantiate, not yet attached; null when it cannot be copied
  // (the default), in which case Instantiate leaves it out and logs.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  // Starts a frame task owned by this component (see Task.h); returns its id, 0 when it ended at once.
  int StartTask(Task task);
  void StopTask(int id);
  void StopAllTasks();

 private:
  friend class SceneObject;
  friend struct ComponentAccess;
  void Refresh();  // fires Awake / OnEnable / OnDisable when the effective state changed

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable fired and OnDisable not yet
  bool started_ = false;
  bool destroyPending_ = false;
};

}  // namespace qb::platform
