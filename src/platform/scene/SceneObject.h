// SceneObject.h -- a named object in the scene: a transform, an active flag and its components.
// Objects are owned by the world (World.h): create them with SceneObject::Create, end them with Destroy.
// Pointers stay valid until the deferred destroy runs at the end of the frame (or the scene is unloaded).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace qb::platform {

class SceneObject {
 public:
  static SceneObject* Create(const std::string& name = "SceneObject");  // owned by the world; active
  // The first active, not destroyed object with that name, in creation order; null if none.
  static SceneObject* Find(const std::string& name);

  std::string name;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Adds a T (default-constructed), fires Awake and OnEnable at once when the object is active.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(Add(std::make_unique<T>()));
  }
  template <class T>
  T* GetComponent() const {  // the first T not being destroyed, or null
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) found.push_back(t);
    return found;
  }
  template <class T>
  T* GetComponentInChildren() const {  // this object first, then its descendants depth first
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_.childCount(); ++i)
      if (T* t = transform_.GetChild(i)->sceneObject()->GetComponentInChildren<T>()) return t;
    return nullptr;
  }

  bool destroyPending() const { return destroyPending_; }
  bool survivesSceneLoad() const { return survives_; }

  // Internal: called by Transform when the parent chain changed (the active state may have changed).
  void OnHierarchyChanged();

 private:
  friend struct SceneObjectAccess;
  friend SceneObject* Instantiate(const SceneObject*, Transform*);
  explicit SceneObject(std::string name);
  Component* Add(std::unique_ptr<Component> component);
  void RefreshTree();

  Transform transform_{this};
  bool active_ = true;
  bool destroyPending_ = false;
  bool survives_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

// A copy of original and its children under parent (null: a root): name + " (Clone)", the same local
// transform and active flag, and a Clone() of every component that offers one (they share meshes, materials and
// textures with the original, as copies of references). Awake and OnEnable run as for AddComponent.
SceneObject* Instantiate(const SceneObject* original, Transform* parent);

// Marks the object's root (and so the object) to survive scene loads.
void DontDestroyOnLoad(SceneObject* object);
// Deferred to the end of the frame; the object's children go with it. Null is ignored.
void Destroy(SceneObject* object);
void Destroy(Component* component);

// Every live T on an active object, in creation order (disabled components included).
template <class T>
std::vector<T*> FindObjectsOfType();
template <class T>
T* FindObjectOfType();

}  // namespace qb::platform

#include "platform/scene/World.h"

namespace qb::platform {

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> found;
  for (Component* c : World::Components())
    if (auto* t = dynamic_cast<T*>(c); t && !c->destroyPending() && c->sceneObject()->activeInHierarchy())
      found.push_back(t);
  return found;
}

template <class T>
T* FindObjectOfType() {
  for (Component* c : World::Components())
    if (auto* t = dynamic_cast<T*>(c); t && !c->destroyPending() && c->sceneObject()->activeInHierarchy()) return t;
  return nullptr;
}

}  // namespace qb::platform
