// lurn_test.cpp -- LURN through the entry points: the throttle slider on analog channel 1, the
// "camera:" command that follows the lander across a landscape wider than the picture, and the
// "wait:" after a gentle landing. The lander's place on the picture is read from its camera commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "games/GameNumber.h"
#include "games/Protocol.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kWidth = 192, kHeight = 160;

struct Camera {
  int x = -1, y = -1, arg = 0;
  bool found = false;
};

Camera LastCamera(const std::string& answer) {
  Camera c;
  for (const auto& cmd : Split(answer, ';')) {
    if (cmd.rfind("camera:", 0) != 0) continue;
    auto parts = Split(cmd.substr(7), ',');
    if (parts.size() < 2) continue;
    c.x = std::atoi(parts[0].c_str());
    c.y = std::atoi(parts[1].c_str());
    c.arg = parts.size() > 2 ? std::atoi(parts[2].c_str()) : 0;
    c.found = true;
  }
  return c;
}

int Channel1(double value) { return (1 << 24) | static_cast<int>(value * 100); }

class LurnFlight : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    int game = GameNumberOf(lib, "lurn");
    ASSERT_GE(game, 0);
    StartPlay(lib, game, KeyboardParams());
    ScriptLine start;
    start.keys = 64;
    first = StepOnce(lib, start, true);
  }

  // One step; the camera it sent, which every step of play carries.
  Camera Step(int keys = 0, std::vector<int> analog = {}) {
    ScriptLine line;
    line.keys = keys;
    line.analog = std::move(analog);
    last = StepOnce(lib, line, true);
    Camera c = LastCamera(last);
    EXPECT_TRUE(c.found) << last;
    return c;
  }

  Dozadud lib{true};
  std::string first, last;
};

TEST_F(LurnFlight, StartSnapsTheCameraToTheLander) {
  ASSERT_NE(first.find("appevent:startgame"), std::string::npos);
  Camera c = LastCamera(first);
  ASSERT_TRUE(c.found);
  EXPECT_EQ(c.arg, 1);
  EXPECT_GE(c.x, 0);
  EXPECT_LT(c.x, kWidth);
  EXPECT_LT(c.y, kHeight / 4);  // high above the ground
}

TEST_F(LurnFlight, ThrottleSliderLiftsAndStaysSetUntilCut) {
  // Height changes over ten steps tell which way the lander is moving.
  auto climb = [&](int keys = 0) {
    int from = Step(keys).y, to = from;
    for (int i = 0; i < 10; ++i) to = Step().y;
    return from - to;
  };
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_LT(climb(), 0);  // falling
  // The slider sends once and then rests: the throttle stays where it was set.
  Step(0, {Channel1(0.9)});
  for (int i = 0; i < 70; ++i) Step();
  EXPECT_GT(climb(), 0);
  // DOWN cuts the throttle: the lander slows, stops and falls again.
  Step(4);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_LT(climb(), 0);
}

TEST_F(LurnFlight, CameraFollowsTheLanderWhileTheViewScrolls) {
  // Climb away tilted left to the landscape's left end, then tilted right across all of it: while the
  // view scrolls the lander stays in the middle of the picture, at the ends it moves to the edges.
  auto ground = [&] { return std::vector<unsigned char>(lib.WorkBuffer() + 100 * kWidth, lib.WorkBuffer() + kWidth * kHeight); };
  for (int i = 0; i < 15; ++i) Step(8);
  int nearLeftEdge = 0;
  for (int i = 0; i < 400; ++i) nearLeftEdge += Step(2).x < kWidth / 4;
  EXPECT_GT(nearLeftEdge, 0);
  auto leftView = ground();
  for (int i = 0; i < 30; ++i) Step(16);
  int centred = 0, nearRightEdge = 0;
  for (int i = 0; i < 350; ++i) {
    Camera c = Step(2);
    centred += std::abs(c.x - kWidth / 2) <= 1;
    nearRightEdge += c.x > kWidth * 3 / 4;
  }
  EXPECT_GT(centred, 20);
  EXPECT_GT(nearRightEdge, 0);
  EXPECT_NE(ground(), leftView);  // the landscape under the lander scrolled by
}

TEST_F(LurnFlight, GentleLandingWaitsThenStartsTheNextLevel) {
  // Level 1 starts right above a pad: a throttle just under hovering (half) sets the lander down softly.
  bool landed = false;
  Step(0, {Channel1(0.45)});
  for (int i = 0; i < 1500 && !landed; ++i) {
    Step();
    landed = last.find("wait:") != std::string::npos;
  }
  ASSERT_TRUE(landed);
  EXPECT_NE(last.find("wait:1200"), std::string::npos);
  EXPECT_EQ(last.find("metaaction:playerdeath"), std::string::npos);
  bool nextLevel = false;
  for (int i = 0; i < 200 && !nextLevel; ++i) nextLevel = Step().arg == 1;  // the next level snaps the camera
  EXPECT_TRUE(nextLevel);
}

// A new player on the keyboard: thrust (all or nothing) once the fall is faster than safe, and let go only
// well after it has slowed. Level 1 must forgive that and end in a landing, not in a crash or empty tanks.
TEST_F(LurnFlight, LateReleasedFullThrustStillLandsTheFirstLevel) {
  constexpr int kUp = 2, kLateSteps = 30;
  std::vector<int> heights;
  int holdFor = 0;
  bool landed = false, crashed = false;
  for (int i = 0; i < 3000 && !landed && !crashed; ++i) {
    heights.push_back(Step(holdFor > 0 ? kUp : 0).y);
    size_t n = heights.size();
    float fall = n > 3 ? static_cast<float>(heights[n - 1] - heights[n - 4]) / 3 : 0;  // pixels a step
    if (fall > 0.55f) holdFor = kLateSteps;
    else if (holdFor > 0 && fall < 0.2f) --holdFor;
    landed = last.find("wait:") != std::string::npos;
    crashed = last.find("metaaction:playerdeath") != std::string::npos;
  }
  EXPECT_TRUE(landed);
  EXPECT_FALSE(crashed);
}

// Thrust held far too long meets the top of the picture: the craft stays drawn there (its white body in
// its own column near the top), not lost above it.
TEST_F(LurnFlight, ThrustHeldLongKeepsTheLanderOnThePicture) {
  constexpr int kUp = 2, kWhite = 15;
  Camera c;
  for (int i = 0; i < 300; ++i) c = Step(kUp);
  int white = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = std::max(0, c.x - 3); x <= std::min(kWidth - 1, c.x + 3); ++x)
      white += lib.WorkBuffer()[y * kWidth + x] == kWhite;
  EXPECT_GT(white, 6) << "no lander near the top at x " << c.x;
}

TEST_F(LurnFlight, FreeFallCrashesWithoutWaiting) {
  bool crashed = false;
  for (int i = 0; i < 1000 && !crashed; ++i) {
    Step();
    crashed = last.find("metaaction:playerdeath") != std::string::npos;
    EXPECT_EQ(last.find("wait:"), std::string::npos);
  }
  EXPECT_TRUE(crashed);
}

}  // namespace
}  // namespace qb::gametest
