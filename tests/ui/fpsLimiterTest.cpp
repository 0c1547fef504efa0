// fpsLimiterTest.cpp -- the frame limiter's sleep arithmetic and its hold on a headless run's frame rate.
#include "ui/fpsLimiter.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::Harness;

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
