// OndoSingletonTest.cpp -- finding or making the one instance, its place under the container that survives
// scene loads, the log lines for a found, a doubled and a destroyed singleton.
#include "input/OndoSingleton.h"

#include <gtest/gtest.h>

#include "input/MyInput.h"
#include "input/configure.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::LogLevel;
using platform::SceneObject;
using testing::Harness;

TEST(OndoSingleton, MakesOneChildOfTheContainerThatOutlivesSceneLoads) {
  Harness h;
  // The scene is a registered function that builds its objects, so loading it needs no scene file.
  platform::SceneRegistry::Register("singleton-test-scene", [] { SceneObject::Create("scene object"); });
  // Started before the first Instance() calls, so that any line logged while making the two would
  // be caught.
  platform::Log::Capture log;
  MyInput* input = MyInput::Instance();
  configure* device = configure::Instance();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->sceneObject()->name, "(singleton) MyInput");
  EXPECT_EQ(device->sceneObject()->name, "(singleton) configure");
  SceneObject* container = SceneObject::Find("Singleton Container");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(input->transform().parent(), &container->transform());
  EXPECT_EQ(device->transform().parent(), &container->transform());  // one container for all
  EXPECT_TRUE(log.Lines().empty()) << "a fresh instance logs nothing";

  h.LoadScene("singleton-test-scene");
  // Destruction is deferred to a step, so survival is only proven after one has run.
  h.Step();
  EXPECT_EQ(MyInput::Instance(), input);
  // The count rules out a second copy made alongside the one that survived the load.
  EXPECT_EQ(platform::FindObjectsOfType<MyInput>().size(), 1u);
  EXPECT_FALSE(input->destroyPending());
  EXPECT_NE(SceneObject::Find("scene object"), nullptr);
}

// A placed component is adopted as it is: it keeps its own object and name, and the log line
// quotes that name.
TEST(OndoSingleton, UsesAComponentTheSceneAlreadyHasAndSaysSo) {
  Harness h;
  configure* placed = SceneObject::Create("Device Setup")->AddComponent<configure>();
  platform::Log::Capture log;
  EXPECT_EQ(configure::Instance(), placed);
  // ASSERT rather than EXPECT, because the next lines index the first entry.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
  EXPECT_EQ(log.Lines()[0].text, "[Singleton] Using instance already created: Device Setup");
  EXPECT_EQ(configure::Instance(), placed);
  EXPECT_EQ(log.Lines().size(), 1u) << "found once, then remembered";
}

// Creation order decides: "one" was placed first and is returned. The doubling is logged as an
// error, but the caller still gets a usable instance.
TEST(OndoSingleton, TwoPlacedInstancesAreAnErrorAndTheFirstIsUsed) {
  Harness h;
  configure* first = SceneObject::Create("one")->AddComponent<configure>();
  SceneObject::Create("two")->AddComponent<configure>();
  platform::Log::Capture log;
  EXPECT_EQ(configure::Instance(), first);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_EQ(log.Lines()[0].text,
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
            "the scene might fix it.");
}

// Both singletons exist beforehand, and only MyInput is destroyed. The device object is not
// touched, yet configure::Instance() returns null as well, so callers must expect null from every
// singleton once one has gone.
TEST(OndoSingleton, AfterASingletonIsDestroyedNoneIsMadeAgain) {
  Harness h;
  MyInput* input = MyInput::Instance();
  ASSERT_NE(configure::Instance(), nullptr);
  platform::Destroy(input->sceneObject());
  h.Step();  // the deferred destroy runs: the app counts as quitting from now on
  platform::Log::Capture log;
  EXPECT_EQ(MyInput::Instance(), nullptr);
  EXPECT_EQ(configure::Instance(), nullptr) << "the flag is global, not per type";
  // One warning for each refused request: the first for MyInput, the second for configure.
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text,
            "[Singleton] Instance 'MyInput' already destroyed on application quit. Won't create again - returning "
            "null.");
  // The refused request left no new component behind.
  EXPECT_EQ(platform::FindObjectsOfType<MyInput>().size(), 0u);
}

// A singleton whose set-up needs another one, as a screen service that reads the device class would.
class NeedsDevice : public SingletonComponent {
 public:
  configure* device = nullptr;
  // Awake runs while Instance() is still making this component, so the call nests one singleton's
  // creation inside another's. A lock that cannot be taken twice, or a half-set state, would show
  // up here.
  void Awake() override { device = configure::Instance(); }
};

TEST(OndoSingleton, ASingletonMayAskForAnotherWhileItIsBeingMade) {
  Harness h;
  // NeedsDevice declares no Instance() of its own, so the template is named directly.
  NeedsDevice* made = OndoSingleton<NeedsDevice>::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->sceneObject()->name, "(singleton) NeedsDevice");
  // The instance made in the nested call is the one remembered, so asking again does not make a
  // second.
  EXPECT_EQ(made->device, configure::Instance());
  EXPECT_NE(made->device, nullptr);
}

}  // namespace
}  // namespace qb
