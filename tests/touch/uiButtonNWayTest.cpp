// uiButtonNWayTest.cpp -- the directional pad: its dead zone, its sectors on the 8- and 4-way pads, the game's
// eight characters typed on a lift, and the keypad's keys and edges.
#include "touch/uiButtonNWay.h"

#include <gtest/gtest.h>

#include <cmath>

#include "touch/TouchFixture.h"

namespace qb {
namespace {

using platform::Vector2;

class uiButtonNWayTest : public testing::TouchFixture {
 protected:
  // A point at distance d from the pad's centre, degrees clockwise from straight up.
  Vector2 At(float degrees, float d) const {
    const Vector2 c = One<uiButtonNWay>()->r_current.center();
    const float a = degrees * 3.14159265f / 180;
    return {c.x + std::sin(a) * d, c.y - std::cos(a) * d};
  }
  int Hold(Vector2 gui) {
    Down(1, gui);
    const int keys = StepKeys();
    Up(1, gui);
    StepKeys();
    return keys;
  }
};

TEST_F(uiButtonNWayTest, EightWaySectorsAndTheDeadZone) {
  Make("dpad8+2");  // the pad is 453.6 wide: dead within 45.36 of its centre
  EXPECT_EQ(Hold(At(0, 0)), 0);
  EXPECT_EQ(Hold(At(90, 45)), 0);
  EXPECT_EQ(Hold(At(90, 150)), HARDKEY::RIGHT);
  EXPECT_EQ(Hold(At(30, 150)), HARDKEY::UP | HARDKEY::RIGHT);
  EXPECT_EQ(Hold(At(180, 150)), HARDKEY::DOWN);
  EXPECT_EQ(Hold(At(-100, 150)), HARDKEY::LEFT);
  EXPECT_EQ(Hold(At(-45, 150)), HARDKEY::LEFT | HARDKEY::UP);
}

TEST_F(uiButtonNWayTest, FourWaySectorsSplitAtTheDiagonalsAndTheCornersCount) {
  Make("dpad4+2");
  EXPECT_EQ(Hold(At(44, 150)), HARDKEY::UP);
  EXPECT_EQ(Hold(At(46, 150)), HARDKEY::RIGHT);
  EXPECT_EQ(Hold(At(225 + 2, 310)), HARDKEY::LEFT);  // the square's lower-left corner, outside its circle
}

TEST_F(uiButtonNWayTest, APadHeldSetsItsBitsUntilTheLiftAndKeepsSteeringOffThePad) {
  Make("dpad8+2");
  Down(1, At(0, 150));
  EXPECT_EQ(StepKeys(), HARDKEY::UP);
  EXPECT_EQ(StepKeys(), HARDKEY::UP);
  Move(1, At(10, 600));  // off the pad, up over the picture
  EXPECT_EQ(StepKeys(), HARDKEY::UP);
  Move(1, At(90, 600));  // onto fire 1: the press is that button's now
  EXPECT_EQ(StepKeys(), HARDKEY::FIRE1);
  Up(1, At(90, 600));
  EXPECT_EQ(StepKeys(), HARDKEY::FIRE1);  // the frame it lifts
  EXPECT_EQ(StepKeys(), 0);
}

TEST_F(uiButtonNWayTest, WithTheGamesCharactersALiftTypesTheDirectionsCharacter) {
  Make("dpad8+2");
  STATE::process_oneframe_results("motion8:12345678");
  fake->ClearCalls();
  Down(1, At(-90, 150));
  EXPECT_EQ(StepKeys(), 0);
  EXPECT_EQ(StepKeys(), 0);
  EXPECT_TRUE(fake->IntArgsOf(D1OP1::UNICODE).empty());
  Up(1, At(-90, 150));
  EXPECT_EQ(StepKeys(), 0);
  EXPECT_EQ(fake->IntArgsOf(D1OP1::UNICODE), std::vector<int>{'7'});
  Make("dpad4+2");  // the 4-way pad never types
  STATE::process_oneframe_results("motion8:12345678");
  EXPECT_EQ(Hold(At(0, 150)), HARDKEY::UP);
}

TEST_F(uiButtonNWayTest, KeypadKeysSitAroundAnEmptyCentre) {
  Make("keypad+2");
  const uiButtonNWay* pad = One<uiButtonNWay>();
  const platform::Rect up = pad->keyPadRects[0], upLeft = pad->keyPadRects[7];
  EXPECT_EQ(Hold(up.center()), HARDKEY::UP);
  EXPECT_EQ(Hold(pad->keyPadRects[3].center()), HARDKEY::RIGHT | HARDKEY::DOWN);
  EXPECT_EQ(Hold(pad->r_current.center()), 0);  // the centre is no key
  EXPECT_EQ(upLeft.x + upLeft.width, up.x);  // the keys meet without a gap
  EXPECT_EQ(Hold({up.x + 0.5f, up.y + 10}), HARDKEY::UP);
  EXPECT_EQ(Hold({up.x - 0.5f, up.y + 10}), HARDKEY::LEFT | HARDKEY::UP);
}

}  // namespace
}  // namespace qb
