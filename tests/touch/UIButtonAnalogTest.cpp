// UIButtonAnalogTest.cpp -- the sliders and the stroke area: captured fingers, clamped values and flat ends,
// the XY square's corners, and the stroke's smoothed speed.
#include "touch/UIButtonAnalog.h"

#include <gtest/gtest.h>

#include "play/test1.h"
#include "touch/PlayLink.h"
#include "touch/TouchFixture.h"
#include "touch/uiButtonStroke.h"

namespace qb {
namespace {

using platform::Vector2;

class UIButtonAnalogTest : public testing::TouchFixture {
 protected:
  // The value of a channel sent since the last call, or -1 when none was.
  static float Sent(int channel) {
    const size_t c = static_cast<size_t>(channel);
    const float value = test1::AnalogChannelActive[c] ? test1::AnalogChannelValues[c] : -1;
    test1::AnalogChannelActive[c] = false;
    return value;
  }
  UIButtonAnalogVertical* AddVertical() {
    STATE::CurrentUIButtons = platform::SceneObject::Create("CurrentUIButtons");
    auto* slider = STATE::CurrentUIButtons->AddComponent<UIButtonAnalogVertical>();
    slider->r = {800, 1000, 200, 400};
    slider->SetAnalogChannel = &PlayLink::SendAnalog;
    h().Step();
    return slider;
  }
};

TEST_F(UIButtonAnalogTest, AVerticalSliderHasFlatEndsAndKeepsItsFingerOffTheBar) {
  AddVertical();
  Down(1, {900, 1032});
  StepKeys();
  EXPECT_EQ(Sent(1), -1);  // the landing frame sends nothing
  const std::pair<float, float> cases[] = {{1032, 1}, {1010, 1}, {1200, 0.5f}, {1368, 0}, {1390, 0}, {1800, 0},
                                           {500, 1}};
  for (auto [y, value] : cases) {
    Move(1, {y > 1390 ? 100.0f : 900.0f, y});  // far left of the bar too: the finger is still the slider's
    StepKeys();
    EXPECT_NEAR(Sent(1), value, 1e-4) << y;
  }
  Up(1, {900, 1200});
  StepKeys();
  EXPECT_EQ(Sent(1), -1);  // a lift sends nothing: the last value stays
}

TEST_F(UIButtonAnalogTest, AFingerThatLandsElsewhereAndSlidesOnIsIgnored) {
  AddVertical();
  Down(1, {500, 1200});
  StepKeys();
  Move(1, {900, 1200});
  StepKeys();
  Move(1, {900, 1300});
  StepKeys();
  EXPECT_EQ(Sent(1), -1);
}

TEST_F(UIButtonAnalogTest, TheSquaresTopRightCornerIsOneOnBothChannels) {
  Make("analog+2");  // the square: (0, 1466.4, 453.6, 453.6)
  Down(1, {453.5f, 1466.5f});
  StepKeys();
  Move(1, {453.5f, 1466.5f});
  StepKeys();
  EXPECT_NEAR(Sent(0), 1, 1e-3);
  EXPECT_NEAR(Sent(1), 1, 1e-3);
  Move(1, {0, 1920});
  StepKeys();
  EXPECT_NEAR(Sent(0), 0, 1e-3);
  EXPECT_NEAR(Sent(1), 0, 1e-3);
}

TEST_F(UIButtonAnalogTest, TheStrokeOffersASmoothedSpeedAboutTheMiddle) {
  Make("strk-lr");  // the area: the whole 1080 width, 453.6 high at the bottom
  Down(1, {300, 1700});
  StepKeys();
  Down(2, {800, 1700});  // a second finger on the area does nothing
  float x = 300;
  for (int frame = 0; frame < 5; ++frame) {
    STATE::otherTouchInputAvailable = false;
    Move(1, {x += 108, 1700});  // a tenth of the width a frame: towards 1.0 by a fifth of the gap
    StepKeys();
    ASSERT_TRUE(STATE::otherTouchInputAvailable);
    EXPECT_NEAR(STATE::otherTouchInputXY.x, 1.0 - 0.5 * std::pow(0.8, frame + 1), 1e-4) << frame;
    EXPECT_EQ(STATE::otherTouchInputXY.y, 0.5f);
  }
  for (int frame = 0; frame < 40; ++frame) StepKeys();  // at rest it falls back to the middle
  EXPECT_NEAR(STATE::otherTouchInputXY.x, 0.5, 1e-3);
  STATE::running = false;  // while paused every touch is ignored
  STATE::otherTouchInputAvailable = false;
  Move(1, {x + 200, 1700});
  StepKeys();
  EXPECT_FALSE(STATE::otherTouchInputAvailable);
  EXPECT_NE(One<uiButtonStroke>()->FingerIDDownNow, uiButtonStroke::FingerIDNone);  // still followed
}

}  // namespace
}  // namespace qb
