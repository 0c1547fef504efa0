// qrv_test.cpp -- QRV through the entry points: the "camera:" command names the ball's place on the
// picture every step of a round (snapping for a new ball), the view scrolls up the tall table after
// it, play asks for the full step rate and the title for a calmer one ("fps:"), and the flippers
// keep a ball in play. The ball is found in the 8-bit frame by its colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "games/GameNumber.h"
#include "games/Protocol.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kW = 160, kH = 240;
constexpr unsigned char kBallIndex = 19;    // the ball's grey, used by nothing else on the table
constexpr unsigned char kBumperIndex = 36;  // the bumpers' red
constexpr int kLeft = 8, kRight = 16, kFire1 = 64;

struct Camera {
  int x = -1, y = -1, arg = -1;
  bool seen = false;
};

// The first camera command in the answers, with its three numbers.
Camera CameraIn(const std::string& answer) {
  for (const auto& cmd : Split(answer, ';')) {
    if (cmd.rfind("camera:", 0) != 0) continue;
    auto parts = Split(cmd.substr(7), ',');
    if (parts.size() != 3 || !IsInt(parts[0]) || !IsInt(parts[1]) || !IsInt(parts[2])) return {};
    return {std::stoi(parts[0]), std::stoi(parts[1]), std::stoi(parts[2]), true};
  }
  return {};
}

class QrvPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    game = GameNumberOf(lib, "qrv");
    ASSERT_GE(game, 0);
    gain = StartPlay(lib, game, KeyboardParams());
  }

  std::string Step(int keys = 0) {
    ScriptLine line;
    line.keys = keys;
    return StepOnce(lib, line, true);
  }

  // Starts a round and pulls the plunger; the next step without FIRE1 launches.
  std::string StartAndPull() {
    std::string all = Step(kFire1);
    for (int i = 0; i < 20; ++i) all += ";" + Step(kFire1);
    return all;
  }

  int CountOf(unsigned char index) {
    const unsigned char* frame = lib.WorkBuffer();
    int n = 0;
    for (int i = 0; i < kW * kH; ++i) n += frame[i] == index;
    return n;
  }

  bool BallCentre(double& x, double& y) {
    const unsigned char* frame = lib.WorkBuffer();
    double sx = 0, sy = 0;
    int n = 0;
    for (int py = 0; py < kH; ++py)
      for (int px = 0; px < kW; ++px)
        if (frame[py * kW + px] == kBallIndex) sx += px, sy += py, ++n;
    if (n < 8) return false;
    x = sx / n, y = sy / n;
    return true;
  }

  Dozadud lib{true};
  int game = -1;
  std::string gain;
};

TEST_F(QrvPlay, CameraNamesTheBallsPlaceOnThePictureEveryStep) {
  Camera first = CameraIn(StartAndPull());
  ASSERT_TRUE(first.seen);
  EXPECT_EQ(first.arg, 1) << "a new ball snaps the camera";
  int compared = 0;
  for (int i = 0; i < 600; ++i) {
    Camera c = CameraIn(Step());
    ASSERT_TRUE(c.seen) << "step " << i;
    EXPECT_TRUE(c.x >= 0 && c.x < kW && c.y >= 0 && c.y < kH) << c.x << "," << c.y;
    double bx, by;
    if (c.arg == 0 && BallCentre(bx, by)) {
      EXPECT_NEAR(bx, c.x, 2.0) << "step " << i;
      EXPECT_NEAR(by, c.y, 2.0) << "step " << i;
      ++compared;
    }
  }
  EXPECT_GT(compared, 300);
}

TEST_F(QrvPlay, ViewScrollsUpTheTallTableAfterTheBall) {
  StartAndPull();
  EXPECT_EQ(CountOf(kBumperIndex), 0) << "the bumpers are above the view while the ball waits at the bottom";
  bool bumpersSeen = false;
  for (int i = 0; i < 90 && !bumpersSeen; ++i) {
    Step();
    bumpersSeen = CountOf(kBumperIndex) > 50;
  }
  EXPECT_TRUE(bumpersSeen) << "the view never followed the launched ball up the table";
}

TEST_F(QrvPlay, PlayAsksForTheFullStepRateAndTheTitleForACalmerOne) {
  EXPECT_NE(gain.find("fps:20"), std::string::npos) << gain;
  std::string start = Step(kFire1);
  EXPECT_NE(start.find("appevent:startgame"), std::string::npos);
  EXPECT_NE(start.find("fps:30"), std::string::npos) << start;
  std::string finish;
  for (int i = 0; i < 30000 && finish.empty(); ++i) {
    std::string a = Step();
    if (a.find("appevent:finishgame") != std::string::npos) finish = a;
  }
  ASSERT_FALSE(finish.empty()) << "three unflipped balls should drain";
  EXPECT_NE(finish.find("fps:20"), std::string::npos) << finish;
}

TEST_F(QrvPlay, FlippersKeepTheBallInPlay) {
  // Two rounds from the same start: one never flips, one flips whenever the ball nears a flipper.
  auto firstDrain = [&](bool flip) {
    StartPlay(lib, game, KeyboardParams());
    StartAndPull();
    Camera c;
    int hold = 0, keys = 0;
    for (int i = 0; i < 4000; ++i) {
      if (hold > 0) --hold;
      else keys = 0;
      if (flip && hold == 0 && c.seen && c.y > 180 && c.y < 215) keys = c.x < 72 ? kLeft : kRight, hold = 6;
      std::string a = Step(keys);
      if (a.find("snd:drain") != std::string::npos) return i;
      c = CameraIn(a);
    }
    return 4000;
  };
  int unflipped = firstDrain(false), flipped = firstDrain(true);
  EXPECT_LT(unflipped, 4000);
  EXPECT_GT(flipped, unflipped + 300);
}

}  // namespace
}  // namespace qb::gametest
