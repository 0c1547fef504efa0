// SceneObjectTest.cpp -- component callback order, activation, deferred destroy, transforms and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Physics.h"
#include "platform/render/Primitives.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace qb::platform {
namespace {

// Builds small object trees, steps frames and compares the recorded callbacks with an exact
// expected list; further tests cover cloning, scene changes and transforms. Recorder writes into
// g_events, which outlives each test, so the fixture clears it in SetUp while gtest gives each
// test its own harness. Some callbacks run inside the call that causes them, such as Awake on
// AddComponent or OnEnable on SetActive, and others only during h.Step(). Tests therefore clear
// the list between phases, so that each comparison covers one phase alone.
std::vector<std::string> g_events;

// Records every callback as "<object>.<callback>"; optional actions run inside Update.
class Recorder : public Component {
 public:
  std::function<void(Recorder&)> onUpdate;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGUI() override { Note("OnGUI"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Reads the object's name at the time of the callback, so the object has to be still alive when
  // its component gets OnDestroy.
  void Note(const char* what) { g_events.push_back(sceneObject()->name + "." + what); }
};

// Awake and OnEnable are already in g_events when this returns, because the new object is active.
Recorder* MakeRecorder(const std::string& name) { return SceneObject::Create(name)->AddComponent<Recorder>(); }

class SceneObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  testing::Harness h{{.width = 320, .height = 240}};
};

using Events = std::vector<std::string>;

TEST_F(SceneObjectTest, CallbacksRunInLifecycleOrderAndDestroyWaitsForTheEndOfTheFrame) {
  Recorder* a = MakeRecorder("a");
  EXPECT_EQ(g_events, (Events{"a.Awake", "a.OnEnable"}));  // at once, not at the next frame
  g_events.clear();
  h.Step();
  EXPECT_EQ(g_events, (Events{"a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));

  g_events.clear();
  // Destroys the component, not its object, which is why the object can still be found afterwards.
  a->onUpdate = [](Recorder& self) { Destroy(&self); };
  h.Step();
  // Destroyed in Update: no LateUpdate or OnGUI that frame; the destroy itself runs at the end of the frame.
  EXPECT_EQ(g_events, (Events{"a.Update", "a.OnDisable", "a.OnDestroy"}));
  g_events.clear();
  h.Step();
  EXPECT_TRUE(g_events.empty());
  ASSERT_NE(SceneObject::Find("a"), nullptr);  // only the component went
  EXPECT_EQ(SceneObject::Find("a")->GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneObjectTest, UpdatesRunInCreationOrderAndALateComponentStartsNextFrame) {
  Recorder* first = MakeRecorder("first");
  MakeRecorder("second");
  first->onUpdate = [](Recorder& self) {
    // Makes the action run once; otherwise every further frame would create another "late" object.
    self.onUpdate = nullptr;
    SceneObject::Create("late")->AddComponent<Recorder>();
  };
  h.Step();
  // Drops the first frame, in which "late" already got its Awake and OnEnable, so that only its
  // first full frame is compared.
  g_events.clear();
  h.Step();
  // Each phase goes through all the components before the next phase begins: the outstanding Start
  // comes before any Update, and within a phase the order of creation holds.
  EXPECT_EQ(g_events, (Events{"late.Start", "first.Update", "second.Update", "late.Update", "first.LateUpdate",
                              "second.LateUpdate", "late.LateUpdate", "first.OnGUI", "second.OnGUI", "late.OnGUI"}));
}

TEST_F(SceneObjectTest, ComponentAddedDuringUpdateGetsNoUpdateBeforeItsStart) {
  Recorder* a = MakeRecorder("a");
  h.Step();
  a->onUpdate = [](Recorder& self) {
    self.onUpdate = nullptr;
    SceneObject::Create("b")->AddComponent<Recorder>();
  };
  g_events.clear();
  h.Step();
  // Until it has had its Start, b is left out of LateUpdate and OnGUI as well, not just of Update.
  EXPECT_EQ(g_events, (Events{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(SceneObjectTest, DeactivatingAParentDisablesTheSubtreeAndDefersAwakeOfInactiveObjects) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Recorder>();
  // Switches the child off only through the hierarchy. Its own flag stays true, which is what lets
  // it come back with the parent.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());

  SceneObject* sleeper = SceneObject::Create("sleeper");
  // Comes before AddComponent on purpose: a component added to an inactive object gets no Awake
  // until the object becomes active.
  sleeper->SetActive(false);
  sleeper->AddComponent<Recorder>();
  h.Step();
  // The child has no Start here, because it was disabled before its first frame. The sleeper has
  // no entry at all.
  EXPECT_EQ(g_events, (Events{"child.Awake", "child.OnEnable", "child.OnDisable"}));

  g_events.clear();
  sleeper->SetActive(true);
  parent->SetActive(true);
  // Both wake inside the SetActive calls, without a frame in between. The child gets OnEnable
  // alone, since Awake runs only once.
  EXPECT_EQ(g_events, (Events{"sleeper.Awake", "sleeper.OnEnable", "child.OnEnable"}));
}

TEST_F(SceneObjectTest, DisabledComponentIsSkippedButKeepsItsObject) {
  Recorder* a = MakeRecorder("a");
  // Disabled before its first frame, so Start is not lost but put off until the component is
  // enabled again.
  a->SetEnabled(false);
  h.Step();
  EXPECT_EQ(g_events, (Events{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  g_events.clear();
  a->SetEnabled(true);
  h.Step();
  EXPECT_EQ(g_events, (Events{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(SceneObjectTest, DestroyingAnObjectTakesItsChildrenAndCallbacksMayDestroyMore) {
  SceneObject* parent = SceneObject::Create("parent");
  parent->AddComponent<Recorder>();
  SceneObject* child = SceneObject::Create("child");
  child->AddComponent<Recorder>();
  child->transform().SetParent(&parent->transform());
  SceneObject* other = SceneObject::Create("other");

  // Asks for another destruction while the destroy pass is already running, so the engine must
  // cope with its list growing under it.
  struct DestroysOther : Component {
    SceneObject* victim = nullptr;
    void OnDestroy() override { Destroy(victim); }
  };
  parent->AddComponent<DestroysOther>()->victim = other;
  // Only the parent is named; the child has to go because it hangs below it.
  Destroy(parent);
  EXPECT_EQ(parent->GetComponent<Recorder>(), nullptr);  // already out of reach, though not yet freed
  g_events.clear();
  h.Step();
  // The whole subtree is disabled before the first OnDestroy runs, and the parent comes before the
  // child in both rounds.
  EXPECT_EQ(g_events, (Events{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(SceneObject::Find("parent"), nullptr);
  EXPECT_EQ(SceneObject::Find("child"), nullptr);
  // Requested from within an OnDestroy, yet gone after the same Step and not one frame later.
  EXPECT_EQ(SceneObject::Find("other"), nullptr);
  EXPECT_TRUE(FindObjectsOfType<Recorder>().empty());
}

TEST_F(SceneObjectTest, DestroyingOneComponentLeavesTheRestOfTheObject) {
  SceneObject* o = SceneObject::Create("o");
  Recorder* doomed = o->AddComponent<Recorder>();
  // An empty second component, there to show that Destroy on a component does not spread to its
  // neighbours.
  struct Marker : Component {};
  o->AddComponent<Marker>();
  Destroy(doomed);
  h.Step();
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
  EXPECT_NE(o->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(SceneObject::Find("o"), o);
}

TEST_F(SceneObjectTest, SceneLoadKeepsOnlySurvivorsAndBuildsTheNewSceneAtStepThreeOfTheNextFrame) {
  SceneRegistry::Register("one", [] {
    MakeRecorder("plain");
    Recorder* keeper = MakeRecorder("keeper");
    DontDestroyOnLoad(keeper->sceneObject());
    // Not marked to survive by itself; it stays because its parent does.
    SceneObject* kept = SceneObject::Create("keptChild");
    kept->transform().SetParent(&keeper->sceneObject()->transform());
  });
  SceneRegistry::Register("two", [] { MakeRecorder("fresh"); });
  // The harness call returns with the scene already active, whereas SceneManager::LoadScene only
  // leaves a request for the next frame.
  h.LoadScene("one");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "one");
  // Neither scene builder creates a camera, yet one has to be there after both loads.
  ASSERT_NE(SceneObject::Find("Main Camera"), nullptr);

  Recorder* plain = SceneObject::Find("plain")->GetComponent<Recorder>();
  plain->onUpdate = [](Recorder&) { SceneManager::LoadScene("two"); };
  g_events.clear();
  h.Step();  // the request comes in during Update: this frame still runs on scene one
  EXPECT_EQ(SceneManager::ActiveSceneName(), "one");
  EXPECT_NE(SceneObject::Find("plain"), nullptr);

  g_events.clear();
  h.Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "two");
  const Events expectedStart{"plain.OnDisable", "plain.OnDestroy", "fresh.Awake", "fresh.OnEnable", "fresh.Start"};
  // Guards the iterator range below. Only the first five entries are compared, since the rest of
  // the frame adds callbacks of keeper and fresh.
  ASSERT_GE(g_events.size(), expectedStart.size());
  EXPECT_EQ(Events(g_events.begin(), g_events.begin() + 5), expectedStart);
  EXPECT_EQ(SceneObject::Find("plain"), nullptr);
  EXPECT_NE(SceneObject::Find("keeper"), nullptr);
  EXPECT_NE(SceneObject::Find("keptChild"), nullptr);
  EXPECT_NE(SceneObject::Find("Main Camera"), nullptr);
}

TEST_F(SceneObjectTest, InstantiateCopiesTheTreeAndTheCopyableComponents) {
  SceneObject* original = CreatePrimitiveQuad("MyQuad");
  original->transform().localPosition = {1, 2, 3};
  original->transform().localScale = {4, 5, 1};
  // Changed from its enabled state so that the check on the copy can tell a copied flag from a
  // default one.
  original->GetComponent<BoxCollider>()->SetEnabled(false);
  SceneObject* child = SceneObject::Create("child");
  // With false the child keeps its local values; without it, the world position would be kept.
  child->transform().SetParent(&original->transform(), false);
  child->AddComponent<Recorder>();  // not copyable: left out, with a log line

  Log::Capture capture;
  // Removes the Awake and OnEnable of the original child, so that an empty list afterwards proves
  // that no Recorder was created in the copy.
  g_events.clear();
  SceneObject* copy = Instantiate(original, original->transform().parent());
  EXPECT_TRUE(capture.Contains("SCENE: Instantiate of 'child' left out a component"));
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(copy->name, "MyQuad (Clone)");
  EXPECT_EQ(copy->transform().localPosition, (Vector3{1, 2, 3}));
  EXPECT_EQ(copy->transform().localScale, (Vector3{4, 5, 1}));
  auto* renderer = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->material, original->GetComponent<MeshRenderer>()->material);  // shared, not copied
  ASSERT_NE(copy->GetComponent<BoxCollider>(), nullptr);
  EXPECT_FALSE(copy->GetComponent<BoxCollider>()->enabled());
  ASSERT_EQ(copy->transform().childCount(), 1);
  EXPECT_EQ(copy->transform().GetChild(0)->sceneObject()->name, "child");
  EXPECT_EQ(copy->transform().GetChild(0)->sceneObject()->GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneObjectTest, UnknownSceneIsLoggedAndIgnored) {
  Log::Capture capture;
  SceneManager::LoadScene("nowhere");
  EXPECT_TRUE(capture.Contains("SCENE: no scene named 'nowhere'"));
  // The unknown name must not stay queued, or the next frame would try to load it.
  EXPECT_FALSE(SceneManager::LoadPending());
}

TEST_F(SceneObjectTest, WorldPositionFollowsScaledRotatedParentsAndReparentingKeepsIt) {
  SceneObject* root = SceneObject::Create("root");
  root->transform().localPosition = {10, 0, 0};
  root->transform().localScale = {2, 2, 1};
  root->transform().localRotationZ = 90;
  SceneObject* child = SceneObject::Create("child");
  child->transform().SetParent(&root->transform(), false);
  child->transform().localPosition = {1, 0, 3};
  // Local values are scaled, then rotated, then moved: (1, 0, 3) times (2, 2, 1) is (2, 0, 3), a
  // turn by 90 degrees makes it (0, 2, 3), and adding the root's (10, 0, 0) gives (10, 2, 3).
  const Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);

  child->transform().SetParent(nullptr);  // keeps the world position
  // Without a parent, local and world position are the same, so the local values change from (1,
  // 0) to (10, 2).
  EXPECT_NEAR(child->transform().localPosition.x, 10, 1e-5);
  EXPECT_NEAR(child->transform().localPosition.y, 2, 1e-5);
  EXPECT_EQ(root->transform().childCount(), 0);
}

TEST_F(SceneObjectTest, AnObjectCannotBecomeItsOwnAncestor) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  b->transform().SetParent(&a->transform());
  Log::Capture capture;
  // Would close a loop of parents, in which any walk up to the root would never end. The call is
  // refused with a log line and leaves both existing links as they were.
  a->transform().SetParent(&b->transform());
  EXPECT_TRUE(capture.Contains("cannot become a child of its own descendant"));
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_EQ(b->transform().parent(), &a->transform());
}

}  // namespace
}  // namespace qb::platform
