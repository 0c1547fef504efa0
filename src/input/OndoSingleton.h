// OndoSingleton.h -- the one lazily created instance of a component type, kept on a child of the shared
// "Singleton Container" object that survives scene loads. configure and MyInput live here.
#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace qb {

/*
 * How it works
 *
 * Instance() finds or makes the one T: first among the components already in the scene (so a scene that
 * placed one keeps it), else on a new child "(singleton) T" of the container object. The container is made
 * once and marked to survive scene loads, so a singleton lives from first use to the end of the run.
 * When any singleton is destroyed the app is taken to be quitting, and from then on Instance() answers null
 * with a warning instead of resurrecting an object during teardown. Static state resets for tests.
 */
class SingletonContainer {
 public:
  static platform::SceneObject* Container();  // made on first call; survives scene loads
  static bool applicationIsQuitting();
  static void MarkQuitting();  // set for good by any destroyed singleton

  // The log lines of Instance(), one place so their texts stay exact.
  static void LogAlreadyDestroyed(const std::string& typeName);
  static void LogMoreThanOne();
  static void LogUsingExisting(const std::string& objectName);
  static std::string TypeName(const std::type_info& type);  // unqualified, demangled ("MyInput")

 protected:
  static std::recursive_mutex& Lock();  // recursive: a singleton's Awake may ask for another singleton
  static int Generation();  // moves on with every static-state reset, which forgets every instance
};

template <class T>
class OndoSingleton : public SingletonContainer {
 public:
  // The instance, made on first use; null once the app has begun quitting. Owned by the scene.
  static T* Instance();

 private:
  // Set by Instance() when it finds or makes the one T; a reset moves Generation() on, which makes it stale.
  struct Found {
    T* instance = nullptr;
    int generation = -1;  // Generation() when instance was found or made
  };
  static inline Found found_;
};

// A component that is a singleton derives from this, so its destruction sets the quitting flag.
class SingletonComponent : public platform::Component {
 public:
  void OnDestroy() override { SingletonContainer::MarkQuitting(); }
};

// The type's name is worked out only for a log line or a new object: the common call, many times a frame,
// finds the instance and allocates nothing.
template <class T>
T* OndoSingleton<T>::Instance() {
  if (applicationIsQuitting()) {
    LogAlreadyDestroyed(TypeName(typeid(T)));
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Found& found = found_;
  if (found.generation == Generation() && found.instance && !found.instance->destroyPending()) return found.instance;
  found.generation = Generation();
  const auto existing = platform::FindObjectsOfType<T>();
  if (existing.size() > 1) {
    LogMoreThanOne();
    found.instance = existing.front();
  } else if (existing.empty()) {
    platform::SceneObject* object = platform::SceneObject::Create("(singleton) " + TypeName(typeid(T)));
    object->transform().SetParent(&Container()->transform());
    found.instance = object->AddComponent<T>();
  } else {
    found.instance = existing.front();
    LogUsingExisting(found.instance->sceneObject()->name);
  }
  return found.instance;
}

}  // namespace qb
