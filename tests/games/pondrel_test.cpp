// pondrel_test.cpp -- PONDREL's paddle through the entry points: a touch where the "pondrel" touch
// stripe reports it (a point on the half circle round the core) puts the paddle at that place on the
// arc; the keys slide it. The paddle is found in the 8-bit frame by its colour.
#include <gtest/gtest.h>

#include <cmath>

#include "games/GameNumber.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kSize = 160;
constexpr double kCoreX = 80, kCoreY = 144;  // the stripe's half circle: centre (0.5, 0.9) of the picture
constexpr unsigned char kPaddleIndex = 10;   // light green
constexpr double kPi = 3.14159265358979;

// The angle of the paddle's middle seen from the core, or -1 when no paddle is drawn.
double PaddleAngle(Dozadud& lib) {
  const unsigned char* frame = lib.WorkBuffer();
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (frame[y * kSize + x] == kPaddleIndex) sx += x, sy += y, ++n;
  if (n < 10) return -1;
  return std::atan2(kCoreY - sy / n, sx / n - kCoreX);
}

// The game pixel the shell sends for a finger at fraction u along the stripe (8 % dead ends).
int StripeTouch(double u) {
  double a = kPi - u * kPi;
  int x = static_cast<int>((std::cos(a) * 0.5 + 0.5) * kSize);
  int y = static_cast<int>((0.9 - std::sin(a) * 0.5) * kSize);
  return std::min(x, kSize - 1) + 1000 * y;
}

class PondrelPaddle : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    int game = GameNumberOf(lib, "pondrel");
    ASSERT_GE(game, 0);
    StartPlay(lib, game, {"configure.touch=1", "configure.showhowtoplay=1"});
  }

  void Steps(int n, int touch, int keys = 0) {
    ScriptLine line;
    line.touch = touch;
    line.keys = keys;
    for (int i = 0; i < n; ++i) answers += StepOnce(lib, line, i == 0) + ";";
  }

  Dozadud lib{true};
  std::string answers;
};

TEST_F(PondrelPaddle, ATapOnTheTitleStartsTheGame) {
  Steps(3, -1);
  Steps(1, StripeTouch(0.5));
  EXPECT_NE(answers.find("appevent:startgame"), std::string::npos);
  EXPECT_NE(answers.find("playing:1"), std::string::npos);
}

TEST_F(PondrelPaddle, StripePositionPutsThePaddleThereOnTheArc) {
  Steps(1, StripeTouch(0.5));  // starts the game
  struct Case {
    double u, angle;
  };
  // The ends stop short of the ground, so the paddle never sinks into it.
  const Case cases[] = {{0.5, kPi / 2}, {0.0, kPi - 0.12}, {0.25, 3 * kPi / 4}, {0.8, kPi * 0.2}, {1.0, 0.12}};
  for (const auto& c : cases) {
    Steps(25, StripeTouch(c.u));
    EXPECT_NEAR(PaddleAngle(lib), c.angle, 0.06) << "stripe at " << c.u;
  }
}

TEST_F(PondrelPaddle, KeysSlideThePaddleAndTheLastTouchStays) {
  Steps(1, StripeTouch(0.5));
  Steps(20, StripeTouch(0.5));
  double top = PaddleAngle(lib);
  Steps(10, -1, 8);  // LEFT: towards the left end, larger angles
  double left = PaddleAngle(lib);
  EXPECT_GT(left, top + 0.3);
  Steps(30, -1);  // no input: the paddle stays where it was left
  EXPECT_NEAR(PaddleAngle(lib), left, 1e-9);
  Steps(40, -1, 16);  // RIGHT, held: all the way across to the right end
  EXPECT_NEAR(PaddleAngle(lib), 0.12, 0.06);
}

TEST_F(PondrelPaddle, EachStripeTapTakesOneStepOfTheInitials) {
  // The stripe sets FIRE1 with every tap as well as the touch: one tap must count once. Left twice
  // turns the first letter from A back to "." and the middle tap then confirms each letter.
  Steps(1, StripeTouch(0.5));
  Steps(1, -1);
  // A long passive round, kept going by the shield cheat, scores enough for the table; then it ends.
  ScriptLine idle, shield;
  shield.cheats = {'S'};
  for (int i = 0; i < 6000; ++i) StepOnce(lib, i % 100 == 0 ? shield : idle, true);
  bool over = false;
  for (int i = 0; i < 20000 && !over; ++i) over = StepOnce(lib, idle, false).find("appevent:finishgame") != std::string::npos;
  ASSERT_TRUE(over);
  bool initials = false;
  for (int i = 0; i < 200 && !initials; ++i) initials = StepOnce(lib, idle, false).find("snd:hiscore") != std::string::npos;
  ASSERT_TRUE(initials);
  auto tap = [&](double u) {
    Steps(1, StripeTouch(u), 64);
    Steps(2, -1);
  };
  tap(0.0);
  tap(0.0);
  for (int i = 0; i < 3; ++i) tap(0.5);
  std::string block = lib.Call1(GETDATA, 0);
  std::string bytes;
  for (size_t i = 0; i + 1 < block.size(); i += 2) bytes += static_cast<char>((block[i] - 'A') * 16 + (block[i + 1] - 'a'));
  EXPECT_NE(bytes.find(".AA"), std::string::npos);
}

}  // namespace
}  // namespace qb::gametest
