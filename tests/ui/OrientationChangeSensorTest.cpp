// OrientationChangeSensorTest.cpp -- the sensor's call on a size change (once, for one pixel or a turn, each
// sensor on its own), TriggerAll, and the frame limiter's sleep arithmetic and its hold on the frame rate.
#include "ui/OrientationChangeSensor.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/scene/SceneObject.h"
#include "support/Harness.h"
#include "ui/fpsLimiter.h"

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

TEST(fpsLimiter, SleepsWhatIsLeftOfTheFramesShareInWholeMillisecondsAndNeverForASlowFrame) {
  EXPECT_EQ(fpsLimiter::SleepMilliseconds(1.0f / 30, 0.010f), 23);
  EXPECT_EQ(fpsLimiter::SleepMilliseconds(1.0f / 30, 0.040f), 0);
  EXPECT_EQ(fpsLimiter::SleepMilliseconds(1.0f / 30, 1.0f / 30), 0);
}

TEST(fpsLimiter, HoldsAHeadlessRunToItsFrameRate) {
  Harness h;
  platform::SceneObject::Create("limited")->AddComponent<fpsLimiter>()->frameRate = 50;
  h.Step(1);
  const auto start = std::chrono::steady_clock::now();
  h.Step(10);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 20 ms a frame less up to a millisecond of truncation; the span measured holds at least nine whole frames, as
  // the first frame's limit runs from the sleep before it.
  EXPECT_GE(seconds, 9 * 0.019);
}

}  // namespace
}  // namespace qb
