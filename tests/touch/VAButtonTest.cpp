// VAButtonTest.cpp -- the floating stick: sizes from the screen height, the dead zone against the raw value,
// clamping and the marker's ring, where a finger must land, and letting go.
#include "touch/VAButton.h"

#include <gtest/gtest.h>

#include "play/test1.h"
#include "touch/TouchFixture.h"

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

}  // namespace
}  // namespace qb
