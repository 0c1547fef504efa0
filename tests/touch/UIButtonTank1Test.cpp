// UIButtonTank1Test.cpp -- the tank: short taps fire, long touches do not, and its two tracks drive and turn.
#include "touch/UIButtonTank1.h"

#include <gtest/gtest.h>

#include "play/test1.h"
#include "touch/VAButton.h"
#include "touch/TouchFixture.h"

namespace qb {
namespace {

using platform::Vector2;

class Tank : public testing::TouchFixture {
 protected:
  const Vector2 left{216, 1704}, right{864, 1704};  // the middles of the two corner sticks
  static Vector2 Up(Vector2 p, float by) { return {p.x, p.y - by}; }
};

TEST_F(Tank, ShortTapsFireAndLongTouchesDoNot) {
  Make("tank1");
  Down(1, right);
  StepKeys();
  TouchFixture::Up(1, right);
  int keys = StepKeys() | StepKeys();
  EXPECT_EQ(keys, HARDKEY::FIRE1);
  EXPECT_EQ(StepKeys(), 0);  // once
  Down(2, left);
  StepKeys();
  TouchFixture::Up(2, left);
  EXPECT_EQ(StepKeys() | StepKeys(), HARDKEY::FIRE2);
  Down(3, right);
  for (int i = 0; i < 20; ++i) StepKeys();
  TouchFixture::Up(3, right);
  EXPECT_EQ(StepKeys() | StepKeys() | StepKeys(), 0);
}

TEST_F(Tank, BothTracksDriveAndOneTrackAlternatesMovingAndTurning) {
  Make("tank1");
  Down(1, left);
  Down(2, right);
  StepKeys();
  Move(1, Up(left, 100));
  Move(2, Up(right, 100));
  StepKeys();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(StepKeys(), HARDKEY::UP) << i;
  Move(2, right);  // the right track rests: the left alone moves up and turns right by turns
  StepKeys();
  const int a = StepKeys(), b = StepKeys();
  EXPECT_EQ(a | b, HARDKEY::UP | HARDKEY::RIGHT);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a == HARDKEY::UP || a == HARDKEY::RIGHT);
  Move(1, Up(left, 400));  // far past the ring: the raw push keeps growing, the marker stays on the ring
  StepKeys();
  const VAButton* stick = One<UIButtonTank1>()->vableft;
  EXPECT_NEAR(stick->outputRaw.y, 400 / 134.4f, 1e-4);
  EXPECT_FLOAT_EQ(stick->r_button_finger.y + stick->r_button_finger.height / 2, left.y - 192);
  Move(1, {left.x - 100, left.y});
  Move(2, {right.x + 100, right.y});  // thumbs spread apart fire
  StepKeys();
  EXPECT_EQ(StepKeys() & HARDKEY::FIRE1, HARDKEY::FIRE1);
}

}  // namespace
}  // namespace qb
