// UIEffectsTest.cpp -- the wiggle and glow pulses, and which of them follow game time.
#include "ui/UIEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gui/Gui.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Color;

using testing::Harness;

TEST(UIEffects, WigglePulsesAboutItsPivot) {
  Harness h({.fixedDt = 1.0f / 30});
  const platform::Rect r{100, 200, 80, 40};
  const platform::Vector2 pivot{140, 228}, pivotRJ{172, 220};  // below the centre; right of the centre
  float smallest = 2, largest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    h.Step();
    UIEffects::Wiggle(r);
    const platform::Vector2 p = platform::Gui::matrix.Apply(pivot);
    EXPECT_NEAR(p.x, pivot.x, 1e-3f);
    EXPECT_NEAR(p.y, pivot.y, 1e-3f);
    const float s = platform::Gui::matrix.a;
    EXPECT_EQ(platform::Gui::matrix.d, s);
    smallest = std::min(smallest, s);
    largest = std::max(largest, s);
    UIEffects::WiggleRJ(r);
    const platform::Vector2 q = platform::Gui::matrix.Apply(pivotRJ);
    EXPECT_NEAR(q.x, pivotRJ.x, 1e-3f);
    EXPECT_NEAR(q.y, pivotRJ.y, 1e-3f);
  }
  EXPECT_GE(smallest, 0.9f - 1e-5f);
  EXPECT_LT(smallest, 0.95f);
  EXPECT_LE(largest, 1.1f + 1e-5f);
  EXPECT_GT(largest, 1.05f);
  platform::Gui::matrix = platform::Matrix2D::Identity();
}

TEST(UIEffects, TintsPulseWithinTheirBands) {
  Harness h({.fixedDt = 1.0f / 30});
  const Color base{0.5f, 1, 0.2f, 0.3f};
  float low = 1, high = 0;
  for (int frame = 0; frame < 40; ++frame) {
    h.Step();
    const Color g = UIEffects::Glowy(base);
    const float k = g.g;  // the green channel of base is 1, so it is the factor itself
    EXPECT_NEAR(g.r, 0.5f * k, 1e-6f);
    EXPECT_NEAR(g.b, 0.2f * k, 1e-6f);
    EXPECT_EQ(g.a, 1);
    low = std::min(low, k);
    high = std::max(high, k);
    const Color y = UIEffects::Yellowy();
    EXPECT_EQ(y.r, 1);
    EXPECT_EQ(y.g, 1);
    EXPECT_GE(y.b, 0.4f - 1e-6f);
    EXPECT_LE(y.b, 1.0f + 1e-6f);
  }
  EXPECT_GE(low, 0.65f - 1e-6f);
  EXPECT_LT(low, 0.7f);
  EXPECT_LE(high, 0.95f + 1e-6f);
  EXPECT_GT(high, 0.9f);
  EXPECT_EQ(UIEffects::Glowy().a, 1);
}

// A wiggle's scale is the smooth pulse's, stepped to a whole hundredth.
void ExpectSteppedScale(float scale, float smooth) {
  EXPECT_NEAR(scale, smooth, 0.005f + 1e-5f);
  EXPECT_NEAR(scale * 100, std::round(scale * 100), 1e-3f);
}

// The pause menu freezes game time: Glowy follows game time and holds still, while Yellowy and the wiggles
// run on unscaled time, each at its own rate.
TEST(UIEffects, GlowyFollowsGameTimeWhileYellowyAndTheWigglesRunOnUnscaledTime) {
  Harness h({.fixedDt = 0.1f});
  h.Step(3);
  platform::Time::SetTimeScale(0);
  const Color frozen = UIEffects::Glowy();
  const platform::Rect r{0, 0, 100, 50};
  for (int frame = 0; frame < 5; ++frame) {
    h.Step();
    const float u = platform::Time::unscaledTime();
    EXPECT_EQ(UIEffects::Glowy(), frozen);
    EXPECT_NEAR(UIEffects::Yellowy().b, std::sin(u * 15) * 0.3f + 0.7f, 1e-5f);
    UIEffects::Wiggle(r);
    ExpectSteppedScale(platform::Gui::matrix.a, std::sin(u * 12) * 0.1f + 1);
    UIEffects::WiggleRJ(r);
    ExpectSteppedScale(platform::Gui::matrix.a, std::sin(u * 13) * 0.1f + 1);
  }
  EXPECT_NEAR(frozen.r, std::sin(0.3f * 10) * 0.15f + 0.8f, 1e-5f);
  platform::Gui::matrix = platform::Matrix2D::Identity();
  platform::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace qb
