// SceneManager.cpp -- scene builders by name and the deferred scene switch.
#include "platform/scene/SceneManager.h"

#include <map>

#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/World.h"

namespace qb::platform {
namespace {

// The registry and the load cycle. Fields say who sets and who clears them.
struct State {
  std::map<std::string, SceneRegistry::Builder> builders;  // filled by Register; never emptied in a run
  std::string active;        // set by ProcessPendingLoad as it builds a scene
  std::string pending;       // set by LoadScene, read by ProcessPendingLoad
  bool loadPending = false;  // set by LoadScene, cleared by ProcessPendingLoad
};
State g;

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] { g = State{}; });

void EnsureMainCamera() {
  if (SceneObject::Find("Main Camera")) return;
  SceneObject* camera = SceneObject::Create("Main Camera");
  camera->transform().localPosition = {0, 0, -10};
  camera->AddComponent<Camera>();
}

}  // namespace

namespace SceneRegistry {

void Register(const std::string& name, Builder builder) { g.builders[name] = std::move(builder); }
bool Contains(const std::string& name) { return g.builders.count(name) > 0; }

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& [name, builder] : g.builders) names.push_back(name);
  return names;
}

}  // namespace SceneRegistry

namespace SceneManager {

void LoadScene(const std::string& name) {
  if (!SceneRegistry::Contains(name)) {
    Log::Error("SCENE: no scene named '" + name + "' is registered");
    return;
  }
  g.pending = name;
  g.loadPending = true;
}

const std::string& ActiveSceneName() { return g.active; }
bool LoadPending() { return g.loadPending; }

bool ProcessPendingLoad() {
  if (!g.loadPending) return false;
  g.loadPending = false;
  const std::string name = g.pending;
  World::DestroyNonSurvivors();
  g.active = name;
  Log::Info("SCENE: loading '" + name + "'");
  auto builder = g.builders[name];  // a copy: the builder may register scenes
  if (builder) builder();
  EnsureMainCamera();
  return true;
}

}  // namespace SceneManager
}  // namespace qb::platform
