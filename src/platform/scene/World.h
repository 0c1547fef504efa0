// World.h -- every live scene object and component, and the passes the engine runs over them each frame.
// Only Engine::RunFrame (and the scene loader) call the passes; other code reads the lists at most.
#pragma once

#include <functional>
#include <vector>

namespace qb::platform {

class Component;
class SceneObject;

namespace World {

const std::vector<Component*>& Components();  // creation order; may hold destroyed-pending entries
std::vector<SceneObject*> Objects();          // creation order, live objects only

void StartPass();       // Start of each enabled component not yet started
void UpdatePass();      // Update of each enabled component on an active object
void LateUpdatePass();
void GuiPass(const std::function<void()>& beforeEach = {});  // OnGUI, same rule; beforeEach runs before every one
void ApplicationFocusPass(bool hasFocus);
void ApplicationPausePass(bool paused);
void ApplicationQuitPass();
void RunDeferredDestroys();  // end of frame: OnDisable then OnDestroy of everything marked, then frees it
// Unloads the scene at once: every object not surviving scene loads is disabled (all first), then destroyed.
void DestroyNonSurvivors();
void DestroyAll();  // teardown: like DestroyNonSurvivors, survivors included

}  // namespace World
}  // namespace qb::platform
