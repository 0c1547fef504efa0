// VAButtonTest.cpp -- the floating stick and the tank: sizes from the screen height, the dead zone against
// the raw value, clamping and the marker's ring, where a finger must land, letting go, and the tank's tracks.
#include "touch/VAButton.h"

#include <gtest/gtest.h>

#include "play/test1.h"
#include "touch/TouchFixture.h"
#include "touch/UIButtonTank1.h"

namespace qb {
namespace {

using platform::Vector2;

class VAButtonTest : public testing::TouchFixture {};

TEST_F(VAButtonTest, DeflectionIsMeasuredFromWhereTheFingerLanded) {
  Make("vab8+2");  // the area: (0, 1488, 540, 432)
  const VAButton* stick = One<VAButton>();
  EXPECT_FLOAT_EQ(stick->r_button_ring.width, 384);
  EXPECT_FLOAT_EQ(stick->r_button_finger.width, 268.8f);
  EXPECT_FLOAT_EQ(stick->deflectionRadius, 134.4f);
  Down(1, {270, 1700});
  EXPECT_EQ(StepKeys(), 0);
  Move(1, {270 + 134.4f, 1700});
  EXPECT_EQ(StepKeys(), HARDKEY::RIGHT);
  EXPECT_NEAR(stick->output.x, 1, 1e-5);
  EXPECT_EQ(stick->output.y, 0);
  Move(1, {270 - 100, 1700 - 100});
  EXPECT_EQ(StepKeys(), HARDKEY::LEFT | HARDKEY::UP);
  Move(1, {270 + 1000, 1700});  // clamped to 1; the marker stays on the ring's square
  StepKeys();
  EXPECT_EQ(stick->output.x, 1);
  EXPECT_FLOAT_EQ(stick->r_button_finger.x + stick->r_button_finger.width / 2, 270 + 192);
  Up(1, {270 + 1000, 1700});
  StepKeys();
  EXPECT_EQ(StepKeys(), 0);  // let go: no keys, no deflection
  EXPECT_FALSE(stick->fingerDown);
  EXPECT_EQ(stick->output, platform::Vector3{});
}

TEST_F(VAButtonTest, AConstrainedAxisNeverDeflects) {
  Make("vab8+2");
  One<VAButton>()->constrainX = true;
  Down(1, {270, 1700});
  StepKeys();
  Move(1, {370, 1600});
  EXPECT_EQ(StepKeys(), HARDKEY::UP);
  EXPECT_EQ(One<VAButton>()->outputRaw.x, 0);
  One<VAButton>()->constrainX = false;
  One<VAButton>()->constrainY = true;
  Move(1, {371, 1600});
  EXPECT_EQ(StepKeys(), HARDKEY::RIGHT);
}

TEST_F(VAButtonTest, TheDeadZoneSilencesKeysButNotTheAnalogChannels) {
  Make("vab8+2");
  Down(1, {270, 1700});
  StepKeys();
  Move(1, {290, 1700});  // 20 px: 0.149, inside the dead zone of 0.2
  EXPECT_EQ(StepKeys(), 0);
  EXPECT_EQ(One<VAButton>()->output, platform::Vector3{});
  EXPECT_NEAR(One<VAButton>()->outputRaw.x, 20 / 134.4f, 1e-5);

  Make("v-analog");
  test1::AnalogChannelActive = {};
  Down(2, {540, 1700});
  StepKeys();
  Move(2, {560, 1700});
  EXPECT_EQ(StepKeys(), 0);
  ASSERT_TRUE(test1::AnalogChannelActive[0] && test1::AnalogChannelActive[1]);
  EXPECT_NEAR(test1::AnalogChannelValues[0], (20 / 134.4f + 1) / 2, 1e-5);
  EXPECT_NEAR(test1::AnalogChannelValues[1], 0.5f, 1e-5);
}

TEST_F(VAButtonTest, AFingerMustLandInsideTheAreaAndNothingHappensOffARound) {
  Make("vab8+2");
  Down(1, {800, 1000});
  StepKeys();
  Move(1, {270, 1700});
  StepKeys();
  Move(1, {400, 1700});
  EXPECT_EQ(StepKeys(), 0);
  EXPECT_FALSE(One<VAButton>()->fingerDown);
  Up(1, {400, 1700});
  StepKeys();
  STATE::playing = false;
  Down(2, {270, 1700});
  StepKeys();
  Move(2, {400, 1700});
  EXPECT_EQ(StepKeys(), 0);
}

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
