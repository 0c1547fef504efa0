// OrientationChangeSensorTest.cpp -- the sensor's call on a size change (once, for one pixel or a turn, each
// sensor on its own), TriggerAll, and that it goes with its owner.
#include "ui/OrientationChangeSensor.h"

#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::Harness;

TEST(OrientationChangeSensor, ASizeChangeOfOnePixelOrATurnCallsEachSensorOnce) {
  Harness h({.width = 800, .height = 600});
  platform::SceneObject* owner = platform::SceneObject::Create("owner");
  int first = 0, second = 0;
  OrientationChangeSensor::Create(owner, [&] { ++first; });
  OrientationChangeSensor* other = OrientationChangeSensor::Create(owner, [&] { ++second; });
  h.Step(3);
  EXPECT_EQ(first + second, 0) << "not at creation";
  h.Resize(801, 600);
  h.Step(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  h.Resize(801, 599);
  h.Step(1);
  h.Resize(599, 801);
  h.Step(2);
  EXPECT_EQ(first, 3);
  other->trigger = true;
  h.Step(2);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 4) << "the trigger is the one sensor's";
  OrientationChangeSensor::TriggerAll();
  h.Step(1);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(second, 5);
}

TEST(OrientationChangeSensor, GoesWithItsOwner) {
  Harness h;
  platform::SceneObject* owner = platform::SceneObject::Create("owner");
  int calls = 0;
  OrientationChangeSensor::Create(owner, [&] { ++calls; });
  platform::Destroy(owner);
  h.Step(1);
  EXPECT_TRUE(platform::FindObjectsOfType<OrientationChangeSensor>().empty());
  h.Resize(640, 480);
  h.Step(1);
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace qb
