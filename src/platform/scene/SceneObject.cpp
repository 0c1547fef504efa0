// SceneObject.cpp -- scene objects, the component lifecycle state machine, and the world's lists and passes.
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/io/Log.h"
#include "platform/scene/StaticState.h"
#include "platform/scene/World.h"

namespace qb::platform {

// Owns every scene object and moves components through Awake, OnEnable, Start, the frame passes,
// OnDisable and OnDestroy. Changes of the enabled flag, the active flag or the hierarchy end in
// Component::Refresh, which compares the wanted state with the last one reported and fires the
// callbacks that differ. The passes walk one shared component list in creation order. Destroy only
// sets marks; DestroyMarked later runs the last callbacks and frees the memory, so pointers hold
// while callbacks run.
struct SceneObjectAccess {
  static SceneObject* New(const std::string& name) { return new SceneObject(name); }
  static auto& ComponentsOf(SceneObject* o) { return o->components_; }
  static void MarkTree(SceneObject* o);
  static void Unlink(SceneObject* o);
  static void SetSurvives(SceneObject* o) { o->survives_ = true; }
  static Component* Attach(SceneObject* o, std::unique_ptr<Component> c) { return o->Add(std::move(c)); }
};

// These hand out references to the raw flags: writing one fires no callback, unlike SetEnabled, so
// the writer must run whatever callback the change calls for.
struct ComponentAccess {
  static bool& Started(Component* c) { return c->started_; }
  static bool& Live(Component* c) { return c->live_; }
  static bool& Awoken(Component* c) { return c->awoken_; }
  static bool& Pending(Component* c) { return c->destroyPending_; }
  static bool& Enabled(Component* c) { return c->enabled_; }
};

namespace {

struct WorldState {
  std::vector<std::unique_ptr<SceneObject>> objects;  // creation order
  // Borrowed pointers: each component is owned by its object, so an entry must leave this list
  // before its component is freed.
  std::vector<Component*> components;                 // creation order
  bool anyPending = false;                            // some object or component awaits its destroy
};
WorldState g;

[[maybe_unused]] const bool g_registered = RegisterStaticReset([] {
  g.components.clear();
  g.objects.clear();  // no callbacks: tests reset only after the engine has torn its scene down
  g.anyPending = false;
});

}  // namespace

// ---- Component ----

Component::~Component() { TaskScheduler::StopAll(this); }

Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Refresh();
}

// Brings the callbacks in line with the flags. A disabled component on an active object gets Awake
// but no OnEnable; a later SetEnabled(true) then fires OnEnable alone. Marked components are left
// out, as DestroyMarked gives them their OnDisable.
void Component::Refresh() {
  if (destroyPending_ || !object_) return;
  if (!awoken_ && object_->activeInHierarchy()) {
    // Set before the call, so a Refresh from inside Awake cannot run Awake a second time.
    awoken_ = true;
    Awake();
  }
  // Worked out after Awake, which may have disabled or destroyed this component; in that case
  // OnEnable never fires.
  const bool shouldBeLive = awoken_ && isActiveAndEnabled();
  if (shouldBeLive == live_) return;
  // Stored before the callback, so a nested Refresh compares against the new state and does not
  // repeat it.
  live_ = shouldBeLive;
  if (live_)
    OnEnable();
  else
    OnDisable();
}

// Started under this component as owner, which is how StopAllTasks and the destructor find it.
int Component::StartTask(Task task) { return TaskScheduler::Start(this, std::move(task)); }
void Component::StopTask(int id) { TaskScheduler::Stop(id); }
void Component::StopAllTasks() { TaskScheduler::StopAll(this); }

// ---- SceneObject ----

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)) {}

SceneObject* SceneObject::Create(const std::string& name) {
  g.objects.emplace_back(SceneObjectAccess::New(name));
  return g.objects.back().get();
}

SceneObject* SceneObject::Find(const std::string& name) {
  for (const auto& o : g.objects)
    if (o->name == name && !o->destroyPending_ && o->activeInHierarchy()) return o.get();
  return nullptr;
}

bool SceneObject::activeInHierarchy() const {
  // Starts at the object itself and climbs to the root; one inactive ancestor is enough to make
  // the whole branch inactive.
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->sceneObject()->active_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_ == active) return;
  // Under an inactive parent this only stores the flag: the components stay as they are until the
  // ancestors are active too.
  active_ = active;
  RefreshTree();
}

void SceneObject::OnHierarchyChanged() { RefreshTree(); }

void SceneObject::RefreshTree() {
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->Refresh();  // callbacks may add components
  for (int i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->sceneObject()->RefreshTree();
}

Component* SceneObject::Add(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  components_.push_back(std::move(component));
  // In both lists before Refresh, so Awake can already find the component through its object and
  // through the world.
  g.components.push_back(c);
  if (destroyPending_) {  // added to a dying object: it dies with it, unseen
    ComponentAccess::Pending(c) = true;
    return c;
  }
  c->Refresh();
  return c;
}

// Marks the whole subtree at once, so children die in the same round as their parent; no callback
// runs here.
void SceneObjectAccess::MarkTree(SceneObject* o) {
  o->destroyPending_ = true;
  for (auto& c : o->components_) ComponentAccess::Pending(c.get()) = true;
  for (Transform* child : o->transform_.children_) MarkTree(child->sceneObject());
}

// Children still attached here become roots, so none keeps a pointer to a freed parent.
void SceneObjectAccess::Unlink(SceneObject* o) {
  o->transform_.DetachFromParent();
  for (Transform* child : o->transform_.children_) child->parent_ = nullptr;
  o->transform_.children_.clear();
}

namespace {

SceneObject* CloneTree(const SceneObject* original, Transform* parent, const std::string& name) {
  SceneObject* copy = SceneObject::Create(name);
  const Transform& from = original->transform();
  Transform& to = copy->transform();
  to.SetParent(parent, false);
  to.localPosition = from.localPosition;
  to.localScale = from.localScale;
  to.localRotationZ = from.localRotationZ;
  // Parent, transform and active flag are settled before any component is attached, because
  // attaching may run Awake and OnEnable at once. A copy of an inactive object therefore gets no
  // Awake until it is activated.
  copy->SetActive(original->activeSelf());
  for (const auto& c : SceneObjectAccess::ComponentsOf(const_cast<SceneObject*>(original))) {
    if (c->destroyPending()) continue;
    std::unique_ptr<Component> clone = c->Clone();
    if (!clone) {
      Log::Warning("SCENE: Instantiate of '" + original->name + "' left out a component that cannot be copied");
      continue;
    }
    const bool enabled = c->enabled();
    ComponentAccess::Enabled(clone.get()) = enabled;  // before it is attached, so OnEnable fires only if enabled
    SceneObjectAccess::Attach(copy, std::move(clone));
  }
  // Children follow the object's own components, so an Awake run above does not see the copied
  // children yet.
  for (int i = 0; i < from.childCount(); ++i) {
    const SceneObject* child = from.GetChild(i)->sceneObject();
    if (!child->destroyPending()) CloneTree(child, &to, child->name);
  }
  return copy;
}

}  // namespace

SceneObject* Instantiate(const SceneObject* original, Transform* parent) {
  if (!original || original->destroyPending()) return nullptr;
  return CloneTree(original, parent, original->name + " (Clone)");
}

void DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  Transform* root = &object->transform();
  while (root->parent()) root = root->parent();
  // Scene loads test the flag on roots only. A child detached from this root later becomes a root
  // without the flag and goes at the next load.
  SceneObjectAccess::SetSurvives(root->sceneObject());
}

void Destroy(SceneObject* object) {
  if (!object || object->destroyPending()) return;
  // From here on the components fail isActiveAndEnabled, so the passes skip them although they are
  // not freed yet.
  SceneObjectAccess::MarkTree(object);
  g.anyPending = true;
}

void Destroy(Component* component) {
  if (!component || component->destroyPending()) return;
  ComponentAccess::Pending(component) = true;
  g.anyPending = true;
}

// ---- World ----

namespace World {
namespace {

// Runs OnDisable (all first) and OnDestroy for every marked component, then frees the marked components and
// objects. Callbacks may destroy more; those get their callbacks in the next round, never freed unseen.
void DestroyMarked() {
  while (g.anyPending) {
    // Cleared before collecting, so a Destroy made by a callback below sets it again and brings
    // another round.
    g.anyPending = false;
    std::vector<Component*> dying;
    for (Component* c : g.components)
      if (c->destroyPending()) dying.push_back(c);
    std::vector<SceneObject*> dyingObjects;
    for (const auto& o : g.objects)
      if (o->destroyPending()) dyingObjects.push_back(o.get());

    for (Component* c : dying) {
      if (!ComponentAccess::Live(c)) continue;
      // Cleared before the call, so OnDisable runs once for each time the component went live.
      ComponentAccess::Live(c) = false;
      c->OnDisable();
    }
    for (Component* c : dying)
      if (ComponentAccess::Awoken(c)) c->OnDestroy();

    // Sorted by address for the binary searches, and only now, since the callbacks above had to
    // run in creation order.
    std::sort(dying.begin(), dying.end());
    std::sort(dyingObjects.begin(), dyingObjects.end());
    // The second test catches components that callbacks added to a dying object after the
    // collecting; they are freed with it.
    auto isDying = [&](Component* c) {
      return std::binary_search(dying.begin(), dying.end(), c) ||
             std::binary_search(dyingObjects.begin(), dyingObjects.end(), c->sceneObject());
    };
    // Must come before anything is freed: the test reads each component's object.
    std::erase_if(g.components, isDying);
    for (auto& o : g.objects)
      std::erase_if(SceneObjectAccess::ComponentsOf(o.get()),
                    [&](const std::unique_ptr<Component>& c) { return std::binary_search(dying.begin(), dying.end(), c.get()); });
    // All are unlinked before any is freed, as a dying object's parent may be dying too.
    for (SceneObject* o : dyingObjects) SceneObjectAccess::Unlink(o);
    std::erase_if(g.objects, [&](const std::unique_ptr<SceneObject>& o) {
      return std::binary_search(dyingObjects.begin(), dyingObjects.end(), o.get());
    });
  }
}

}  // namespace

// Still holds components marked for destruction, so callers check destroyPending.
const std::vector<Component*>& Components() { return g.components; }

std::vector<SceneObject*> Objects() {
  std::vector<SceneObject*> live;
  for (const auto& o : g.objects)
    if (!o->destroyPending()) live.push_back(o.get());
  return live;
}

void StartPass() {
  // Goes by index with the size read each turn, since a Start that adds components may reallocate
  // the list.
  for (size_t i = 0; i < g.components.size(); ++i) {  // components added by a Start start this frame too
    Component* c = g.components[i];
    // A component that is inactive now stays unstarted, and a later pass starts it once it is
    // active.
    if (ComponentAccess::Started(c) || !c->isActiveAndEnabled()) continue;
    ComponentAccess::Started(c) = true;
    c->Start();
  }
}

template <class Fn>
static void ForEachRunning(Fn fn) {
  const size_t n = g.components.size();  // components added during the pass wait for their Start
  for (size_t i = 0; i < n; ++i) {
    Component* c = g.components[i];
    // Tested just before each call: if the second component destroys the fifth, the fifth gets no
    // call in this pass.
    if (ComponentAccess::Started(c) && c->isActiveAndEnabled()) fn(c);
  }
}

void UpdatePass() { ForEachRunning([](Component* c) { c->Update(); }); }
void LateUpdatePass() { ForEachRunning([](Component* c) { c->LateUpdate(); }); }
void GuiPass(const std::function<void()>& beforeEach) {
  ForEachRunning([&](Component* c) {
    if (beforeEach) beforeEach();
    c->OnGUI();
  });
}

// The app-wide notices reach every live component, enabled or not; those added meanwhile wait for the next.
void ForEachLiveComponent(const std::function<void(Component&)>& fn) {
  // Neither Awake nor Start is asked for, so components on objects that were never active get the
  // notices too.
  const size_t n = g.components.size();
  for (size_t i = 0; i < n; ++i)
    if (!g.components[i]->destroyPending()) fn(*g.components[i]);
}

void ApplicationFocusPass(bool hasFocus) {
  ForEachLiveComponent([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void ApplicationPausePass(bool paused) {
  ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void ApplicationQuitPass() {
  ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

void RunDeferredDestroys() { DestroyMarked(); }

void DestroyNonSurvivors() {
  // Looking at roots is enough, as Destroy marks their descendants; it only marks, so the list
  // does not change under the loop.
  for (auto& o : g.objects)
    if (!o->transform().parent() && !o->survivesSceneLoad()) Destroy(o.get());
  // Done at once rather than at the end of the frame, so the old objects are gone before the scene
  // builder runs.
  DestroyMarked();
}

// Unlike a scene load, this takes the objects marked to survive as well.
void DestroyAll() {
  for (auto& o : g.objects)
    if (!o->transform().parent()) Destroy(o.get());
  DestroyMarked();
}

}  // namespace World
}  // namespace qb::platform
