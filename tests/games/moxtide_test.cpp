// moxtide_test.cpp -- MOXTIDE's steering through the entry points: the touch stick (analog channels 0
// and 1) points the ship where to go, a controller's second stick (channel 1 alone) thrusts along the
// nose. The ship is found in the 8-bit frame by its own palette index.
#include <gtest/gtest.h>

#include <optional>

#include "games/GameNumber.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kWidth = 192, kHeight = 160;
constexpr unsigned char kShipIndex = 255;

struct Point {
  double x, y;
};

std::optional<Point> ShipCentre(Dozadud& lib) {
  const unsigned char* frame = lib.WorkBuffer();
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (frame[y * kWidth + x] == kShipIndex) sx += x, sy += y, ++n;
  if (n == 0) return std::nullopt;
  return Point{sx / n, sy / n};
}

class MoxtideSteering : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    int game = GameNumberOf(lib, "moxtide");
    ASSERT_GE(game, 0);
    StartPlay(lib, game, KeyboardParams());
    ScriptLine start;
    start.keys = 64;  // FIRE1
    ASSERT_NE(StepOnce(lib, start, true).find("appevent:startgame"), std::string::npos);
  }

  // Steps with the given analog values sent before every step; the ship's centre afterwards (the ship
  // blinks while it is safe after a start, so the last step where it shows counts).
  Point Steer(int steps, std::vector<int> analog, int keys = 0) {
    ScriptLine line;
    line.analog = std::move(analog);
    line.keys = keys;
    std::optional<Point> seen;
    for (int i = 0; i < steps; ++i) {
      StepOnce(lib, line, i == 0);
      if (auto p = ShipCentre(lib)) seen = p;
    }
    EXPECT_TRUE(seen.has_value());
    return seen.value_or(Point{-1, -1});
  }

  static int Channel(int channel, double value) { return (channel << 24) | static_cast<int>(value * 100); }

  Dozadud lib{true};
};

TEST_F(MoxtideSteering, StickPushesTheShipTheWayItPoints) {
  Point before = Steer(6, {});
  Point after = Steer(30, {Channel(0, 1.0), Channel(1, 0.5)});  // stick hard right
  EXPECT_GT(after.x - before.x, 12);
  EXPECT_LT(std::abs(after.y - before.y), (after.x - before.x) / 2);  // some drift while it turns round
}

TEST_F(MoxtideSteering, StickDownTurnsTheShipRoundAndDrivesItDown) {
  Point before = Steer(6, {});
  Point after = Steer(40, {Channel(0, 0.5), Channel(1, 0.0)});
  EXPECT_GT(after.y - before.y, 8);
}

TEST_F(MoxtideSteering, ChannelOneAloneIsThrustAlongTheNose) {
  // The ship starts nose up: full thrust on channel 1 moves it up, and no thrust leaves it in place,
  // where the same value from the touch stick would have driven it down.
  Point before = Steer(6, {});
  Point idle = Steer(30, {Channel(1, 0.0)});
  EXPECT_LT(std::abs(idle.y - before.y), 2);
  Point up = Steer(30, {Channel(1, 1.0)});
  EXPECT_LT(up.y - idle.y, -12);
}

TEST_F(MoxtideSteering, ThrustFollowsTheNoseAfterTurningWithTheKeys) {
  Point before = Steer(14, {}, 16);  // RIGHT: about a quarter turn clockwise
  Point after = Steer(30, {Channel(1, 1.0)});
  EXPECT_GT(after.x - before.x, 12);
  EXPECT_LT(std::abs(after.y - before.y), 8);
}

TEST_F(MoxtideSteering, StaleStickStopsThrusting) {
  // The shell sends analog values only while the stick is held: once they stop, the ship coasts and
  // drag slows it instead of thrusting on for ever.
  Steer(20, {Channel(0, 1.0), Channel(1, 0.5)});
  Point a = Steer(100, {});
  Point b = Steer(10, {});
  Point c = Steer(10, {});
  double early = b.x - a.x, late = c.x - b.x;
  if (early < 0) early += kWidth;  // the ship wraps at the edge
  if (late < 0) late += kWidth;
  EXPECT_LT(late, early);
}

}  // namespace
}  // namespace qb::gametest
