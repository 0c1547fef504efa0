// SceneManager.h -- named scenes: a registry of builder functions and the request to switch scenes.
// A load asked for during a frame happens at step 3 of the next frame (Engine::RunFrame): the objects that do
// not survive loads are disabled and destroyed, then the builder creates the new scene's objects, whose Awake
// and OnEnable run at once. Every scene gets a camera object named "Main Camera" (made if the builder did not).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qb::platform {

namespace SceneRegistry {

using Builder = std::function<void()>;
void Register(const std::string& name, Builder builder);  // a second registration under a name replaces the first
bool Contains(const std::string& name);
std::vector<std::string> Names();  // sorted

}  // namespace SceneRegistry

namespace SceneManager {

// Unknown names log "SCENE: ..." and are ignored; the last request of a frame wins.
void LoadScene(const std::string& name);
const std::string& ActiveSceneName();  // empty before the first load
bool LoadPending();

// The engine's call at frame step 3: carries out a pending load. Returns true when a scene was loaded.
bool ProcessPendingLoad();

}  // namespace SceneManager
}  // namespace qb::platform
