// brov_test.cpp -- BROV through the entry points: a finger on the "linearbottom" stripe puts the paddle
// where it is, a finger on the stroke area (which reports around mid-height) moves it by speed, and a
// cleared wall brings the next level with a message. Paddle and ball are found in the 8-bit frame.
#include <gtest/gtest.h>

#include <string>

#include "games/GameNumber.h"
#include "games/Script.h"

namespace qb::gametest {
namespace {

constexpr int kW = 160, kH = 200;
constexpr int kPaddleRow = 185;            // a row through the paddle, below its white top edge
constexpr unsigned char kPaddle = 11;      // light cyan
constexpr unsigned char kBall = 15;        // white
constexpr int kStripeY = kH * 9 / 10;      // where the stripe's touches land (0.9 of the height)

class BrovPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lib.Loaded());
    int game = GameNumberOf(lib, "brov");
    ASSERT_GE(game, 0);
    StartPlay(lib, game, {"configure.touch=1", "configure.showhowtoplay=1"});
  }

  std::string Steps(int n, int touch, int keys = 0) {
    ScriptLine line;
    line.touch = touch;
    line.keys = keys;
    std::string all;
    for (int i = 0; i < n; ++i) all += StepOnce(lib, line, i == 0) + ";";
    answers += all;
    return all;
  }

  // The middle of the paddle's row of colour, or -1 when none is drawn.
  int PaddleCentre() {
    const unsigned char* frame = lib.WorkBuffer();
    int first = -1, last = -1;
    for (int x = 0; x < kW; ++x)
      if (frame[kPaddleRow * kW + x] == kPaddle) last = x, first = first < 0 ? x : first;
    return first < 0 ? -1 : (first + last) / 2;
  }

  // The ball's column, or -1 when it is not on the field (the score line and paddle rows excluded).
  int BallColumn() {
    const unsigned char* frame = lib.WorkBuffer();
    for (int y = 22; y < 183; ++y)
      for (int x = 0; x < kW; ++x)
        if (frame[y * kW + x] == kBall) return x + 1;
    return -1;
  }

  static int Touch(int x, int y) { return x + 1000 * y; }

  Dozadud lib{true};
  std::string answers;
};

TEST_F(BrovPlay, ATapOnTheStripeStartsTheGame) {
  Steps(3, -1);
  EXPECT_EQ(answers.find("appevent:startgame"), std::string::npos);
  Steps(1, Touch(80, kStripeY));
  EXPECT_NE(answers.find("appevent:startgame"), std::string::npos);
  EXPECT_NE(answers.find("playing:1"), std::string::npos);
}

TEST_F(BrovPlay, StripeTouchPutsThePaddleUnderTheFinger) {
  Steps(1, Touch(80, kStripeY));  // starts
  struct Case {
    int touchX, paddle;
  };
  // Inside the field the paddle centres on the finger; past the walls it stops at them.
  const Case cases[] = {{40, 40}, {120, 120}, {80, 80}, {0, 20}, {159, 140}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.touchX);
    Steps(20, Touch(c.touchX, kStripeY));
    EXPECT_NEAR(PaddleCentre(), c.paddle, 1);
  }
}

TEST_F(BrovPlay, StrokeTouchMovesThePaddleBySpeedNotToThePlace) {
  Steps(1, Touch(80, kStripeY));
  Steps(20, Touch(80, kStripeY));
  ASSERT_NEAR(PaddleCentre(), 80, 1);
  // The stroke area reports (0.5 + speed) across and 0.5 down: at rest the paddle stays put.
  Steps(10, Touch(kW / 2, kH / 2));
  EXPECT_NEAR(PaddleCentre(), 80, 1);
  // A swipe to the right moves it a little each step, far less than to the finger's place at once.
  Steps(1, Touch(100, kH / 2));
  int afterOne = PaddleCentre();
  EXPECT_GT(afterOne, 82);
  EXPECT_LT(afterOne, 95);
  Steps(4, Touch(100, kH / 2));
  EXPECT_GT(PaddleCentre(), afterOne + 10);
  Steps(4, Touch(40, kH / 2));  // and back
  EXPECT_LT(PaddleCentre(), afterOne + 10);
}

TEST_F(BrovPlay, ArrowKeysSlideThePaddle) {
  Steps(1, -1, 64);  // FIRE1 starts
  Steps(1, -1);
  int start = PaddleCentre();
  Steps(8, -1, 8);  // LEFT
  EXPECT_LT(PaddleCentre(), start - 15);
  Steps(16, -1, 16);  // RIGHT
  EXPECT_GT(PaddleCentre(), start + 15);
}

// The keyboard prompt says Space, which the shell's default keys send as FIRE2; Left Control is FIRE1.
TEST_F(BrovPlay, EitherFireButtonServesTheWaitingBall) {
  for (int fire : {64, 32}) {
    SCOPED_TRACE(fire);
    StartPlay(lib, GameNumberOf(lib, "brov"), KeyboardParams());
    Steps(1, -1, 64);  // starts; after the level's short interlude the ball waits on the paddle
    Steps(50, -1);
    EXPECT_EQ(answers.find("snd:serve"), std::string::npos);
    EXPECT_NE(Steps(2, -1, fire).find("snd:serve"), std::string::npos);
    answers.clear();
    lib.Call1(LOSE, 0);
  }
}

TEST_F(BrovPlay, ClearingTheWallSendsTheNextLevelsMessage) {
  Steps(1, Touch(80, kStripeY));
  // Follow the ball with a finger on the stripe until the first wall is gone.
  std::string all;
  int ball = 80;
  for (int i = 0; i < 20000 && all.find("msg:LEVEL 2") == std::string::npos; ++i) {
    int seen = BallColumn();
    if (seen >= 0) ball = seen;
    all += Steps(1, Touch(ball, kStripeY));
  }
  ASSERT_NE(all.find("msg:LEVEL 2"), std::string::npos) << "the first wall was never cleared";
  EXPECT_EQ(all.find("appevent:finishgame"), std::string::npos) << "a followed ball should never be lost";
  EXPECT_NE(all.find("snd:level_clear"), std::string::npos);
  // The next wall is up after the interlude and the round goes on.
  std::string next = Steps(120, Touch(ball, kStripeY));
  EXPECT_NE(next.find("snd:level_start"), std::string::npos);
  EXPECT_EQ(next.find("playing:0"), std::string::npos);
}

}  // namespace
}  // namespace qb::gametest
