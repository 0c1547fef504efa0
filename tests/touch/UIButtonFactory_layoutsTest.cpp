// UIButtonFactory_layoutsTest.cpp -- where every layout puts its controls: the worked positions on a 1080 × 1920 phone,
// the same layouts for left-handed play, the landscape edges, and the OK and MENU buttons that every layout gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/io/Log.h"
#include "touch/TouchFixture.h"
#include "touch/UIButtonAnalog.h"
#include "touch/VAButton.h"
#include "touch/uiButtonNWay.h"
#include "touch/uiButtonStroke.h"

namespace qb {
namespace {

using platform::Rect;

constexpr int L = HARDKEY::LEFT, R = HARDKEY::RIGHT, U = HARDKEY::UP, D = HARDKEY::DOWN;
constexpr int F1 = HARDKEY::FIRE1, F2 = HARDKEY::FIRE2;
// Negative, so neither can equal a hard key, which is a bit that gets OR-ed into STATE::hardkeys.
constexpr int kPad = -1, kStick = -2;  // controls named by kind instead of hard key

// One control as the tables expect it, or as Controls() found it. Controls are matched on what
// alone, so the order of entries in a table does not matter.
struct Placed {
  int what;  // a hard key, or kPad / kStick
  Rect r;
};

// Compares each edge with a tolerance, because positions such as 1466.4 are fractions of the
// screen computed in float and have no exact value to test for equality.
void ExpectNear(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01);
  EXPECT_NEAR(got.y, want.y, 0.01);
  EXPECT_NEAR(got.width, want.width, 0.01);
  EXPECT_NEAR(got.height, want.height, 0.01);
}

class Layouts : public testing::TouchFixture {
 protected:
  // The play controls of the current layout: buttons by hard key, the pad, the stick's area.
  std::vector<Placed> Controls() const {
    std::vector<Placed> out;
    // OK and MENU are left out by their reversed playing flag. OK has the FIRE1 bit too, so
    // keeping it would give two entries for that key and make every layout's count two too high.
    for (uiButton* b : All<uiButton>())
      if (!b->ReverseSensePlayingFlag) out.push_back({b->bit(), b->r});
    for (uiButtonNWay* pad : All<uiButtonNWay>()) out.push_back({kPad, pad->r});
    // A stick is judged by the area where a finger may land, not by its r.
    for (VAButton* stick : All<VAButton>()) out.push_back({kStick, stick->r_downable});
    return out;
  }
  // Builds the scheme, then checks the count before the positions, so an extra control fails as
  // well as a missing one. Each expected entry is compared with the first control of its kind; a
  // layout with two sticks, such as tank1, therefore cannot be described this way. A failed ASSERT
  // leaves only this helper, and the caller's loop goes on to the next scheme.
  void ExpectLayout(const std::string& scheme, const std::vector<Placed>& expected) {
    SCOPED_TRACE(scheme);
    Make(scheme);
    const std::vector<Placed> got = Controls();
    ASSERT_EQ(got.size(), expected.size());
    for (const Placed& want : expected) {
      auto match = std::find_if(got.begin(), got.end(), [&](const Placed& p) { return p.what == want.what; });
      ASSERT_NE(match, got.end()) << "no control " << want.what;
      ExpectNear(match->r, want.r);
    }
  }
};

struct LayoutCase {
  const char* scheme;
  std::vector<Placed> controls;
};

// The worked positions of a 1080 × 1920 portrait screen (M = 1080, FX = 0, FW = 1080, B = 1920).
const LayoutCase kPortrait[] = {
    {"legacy",
     {{L, {0, 1596, 216, 216}}, {R, {216, 1596, 216, 216}}, {U, {432, 1488, 216, 216}}, {D, {432, 1704, 216, 216}},
      {F1, {864, 1596, 216, 216}}, {F2, {648, 1596, 216, 216}}}},
    {"dpad4+2", {{kPad, {0, 1466.4f, 453.6f, 453.6f}}, {F1, {810, 1650, 270, 270}}, {F2, {540, 1650, 270, 270}}}},
    {"dpad8big+2", {{kPad, {0, 1272, 648, 648}}, {F1, {756, 1596, 324, 324}}, {F2, {756, 1261.2f, 324, 324}}}},
    {"lr21",
     {{L, {0, 1671.6f, 248.4f, 248.4f}}, {R, {270, 1671.6f, 248.4f, 248.4f}}, {F1, {831.6f, 1671.6f, 248.4f, 248.4f}},
      {F2, {561.6f, 1671.6f, 248.4f, 248.4f}}}},
    {"lr1", {{L, {0, 1650, 270, 270}}, {R, {324, 1650, 270, 270}}, {F1, {810, 1650, 270, 270}}}},
    {"absfull", {{F1, {0, 1650, 1080, 270}}}},
    {"vab8+2", {{kStick, {0, 1488, 540, 432}}, {F1, {810, 1650, 270, 270}}, {F2, {540, 1650, 270, 270}}}},
};

// The same layouts for left-handed play: the pads and sticks go right, the fire buttons left; a layout that
// cannot swap (absfull) stays as it is.
const LayoutCase kSouthpaw[] = {
    {"legacy",
     {{L, {864, 1596, 216, 216}}, {R, {648, 1596, 216, 216}}, {U, {432, 1488, 216, 216}}, {D, {432, 1704, 216, 216}},
      {F1, {0, 1596, 216, 216}}, {F2, {216, 1596, 216, 216}}}},
    {"dpad4+2", {{kPad, {626.4f, 1466.4f, 453.6f, 453.6f}}, {F1, {0, 1650, 270, 270}}, {F2, {270, 1650, 270, 270}}}},
    {"dpad8big+2", {{kPad, {432, 1272, 648, 648}}, {F1, {0, 1596, 324, 324}}, {F2, {0, 1261.2f, 324, 324}}}},
    {"lr21",
     {{L, {561.6f, 1671.6f, 248.4f, 248.4f}}, {R, {831.6f, 1671.6f, 248.4f, 248.4f}}, {F1, {0, 1671.6f, 248.4f, 248.4f}},
      {F2, {270, 1671.6f, 248.4f, 248.4f}}}},
    {"lr1", {{L, {486, 1650, 270, 270}}, {R, {810, 1650, 270, 270}}, {F1, {0, 1650, 270, 270}}}},
    {"absfull", {{F1, {0, 1650, 1080, 270}}}},
    {"vab8+2", {{kStick, {540, 1488, 540, 432}}, {F1, {0, 1650, 270, 270}}, {F2, {270, 1650, 270, 270}}}},
};

TEST_F(Layouts, WorkedPositionsOnAPortraitPhone) {
  for (const LayoutCase& c : kPortrait) ExpectLayout(c.scheme, c.controls);
  Make("absfull");
  // The stripe is drawn from 1650 and is 270 high, so its touchable top is 1650 - 270 = 1380,
  // while the bottom stays at the screen's edge.
  const Rect touchable = Button(F1)->r_touchable();
  EXPECT_EQ(touchable.y, 1380);  // the stripe is touchable a whole height above itself
  EXPECT_EQ(touchable.y + touchable.height, 1920);
}

// The legacy layout is mirrored button by button: x becomes 1080 - x - 216, which takes LEFT from
// 0 to 864 and RIGHT from 216 to 648. In lr1 and lr21 the pair moves as a whole and LEFT stays
// left of RIGHT, at 486 and 810 in lr1.
TEST_F(Layouts, SouthpawMovesEachLayoutToTheOtherSide) {
  for (const LayoutCase& c : kSouthpaw) {
    game->SetCurrentControlSchemeNo(ControlSchemes::FindControlScheme(c.scheme));
    // The hand is read from the current game while a layout is built, so it has to be set before
    // ExpectLayout makes the scheme.
    game->SetSouthPaw(true);
    ExpectLayout(c.scheme, c.controls);
  }
}

TEST_F(Layouts, OkAndMenuSitInTheBottomCornersOfEveryLayoutWhicheverHand) {
  // Both are 248.4 square: OK starts at 1080 - 248.4 = 831.6, and both tops lie at 1920 - 248.4 =
  // 1671.6.
  const Rect ok{831.6f, 1671.6f, 248.4f, 248.4f}, menu{0, 1671.6f, 248.4f, 248.4f};
  for (bool southpaw : {false, true}) {
    game->SetSouthPaw(southpaw);
    for (int which = 0; which < ControlSchemes::Count(); ++which) {
      SCOPED_TRACE(ControlSchemes::GetName(which));
      game->SetCurrentControlSchemeNo(which);
      // Calls the factory without running a frame, so the rectangles are checked as they were
      // built. The buttons are found by label because a play control may share the key or even the
      // place: in lr21, LEFT has the same rectangle as MENU.
      UIButtonFactory::MakeControlSchemeNo(which);
      const uiButton* okButton = Labelled("OK");
      const uiButton* menuButton = Labelled("MENU");
      ASSERT_TRUE(okButton && menuButton);
      ExpectNear(okButton->r, ok);
      EXPECT_EQ(okButton->bit(), F1);
      ExpectNear(menuButton->r, menu);
    }
  }
  h().Resize(1080, 2340);  // letterboxed: the bottom of the usable height is 2130.6
  // The layout is made again after the resize so that its positions come from the new height. This
  // scheme has no play controls, yet it still gets OK and MENU.
  Make("none");
  EXPECT_NEAR(Labelled("OK")->r.y, 2130.6f - 248.4f, 0.01);
}

TEST_F(Layouts, LandscapeControlsStayInsideTheCappedFullArea) {
  // Replaces the portrait phone that SetUp started; the game and its settings are new as well.
  Boot(1920, 1080);
  Make("lr1");
  EXPECT_NEAR(Button(L)->r.x, 1.065, 0.001);
  // The right margin matches the left one: 1920 - 1.065 is about 1918.934.
  EXPECT_NEAR(Button(F1)->r.x + Button(F1)->r.width, 1918.934, 0.001);
  EXPECT_NEAR(Labelled("MENU")->r.x, 1.065, 0.001);
  EXPECT_NEAR(Labelled("OK")->r.x + Labelled("OK")->r.width, 1918.934, 0.001);
  Make("absfull");
  // The stripe's top is 1080 - 270 = 810, and a quarter of its height, 67.5, is added above it, so
  // touches count from 742.5.
  EXPECT_NEAR(Button(F1)->r_touchable().y, 1080 - 270 * 1.25, 0.01);  // a quarter height above on landscape
}

TEST_F(Layouts, EverySchemeBuildsItsOwnControlsAndTakesAwayWhatItRemoves) {
  // How many controls of each kind a scheme leaves after its removals; OK and MENU are not counted
  // in buttons.
  struct Count {
    const char* scheme;
    size_t buttons, pads, sticks, strokes, sliders;
  };
  const Count counts[] = {
      {"dpad2", 2, 0, 0, 0, 0},  {"dpad4", 0, 1, 0, 0, 0},    {"keypad+1", 1, 1, 0, 0, 0}, {"lr", 2, 0, 0, 0, 0},
      {"lunar1", 1, 1, 0, 0, 1}, {"lunar2", 1, 0, 0, 0, 2},   {"analog+2", 2, 0, 0, 0, 1}, {"none", 0, 0, 0, 0, 0},
      {"strk-lr", 0, 0, 0, 1, 0}, {"strk-lr+2", 2, 0, 0, 1, 0}, {"tank1", 0, 0, 2, 0, 0}, {"vab8+1", 1, 0, 1, 0, 0},
      {"edge2+du", 4, 0, 0, 0, 0}, {"f12vert", 2, 0, 0, 0, 0},
  };
  // Captures from before the first layout, so the check at the end covers every scheme made in
  // this test.
  platform::Log::Capture log;
  for (const Count& c : counts) {
    SCOPED_TRACE(c.scheme);
    Make(c.scheme);
    // Controls() lists buttons, pads and sticks together, so taking away the last two leaves the
    // play buttons. For lunar1 that is 2 - 1 - 0 = 1; its slider is not in the list and is counted
    // below.
    EXPECT_EQ(Controls().size() - All<uiButtonNWay>().size() - All<VAButton>().size(), c.buttons);
    EXPECT_EQ(All<uiButtonNWay>().size(), c.pads);
    EXPECT_EQ(All<VAButton>().size(), c.sticks);
    EXPECT_EQ(All<uiButtonStroke>().size(), c.strokes);
    // Asking for the base class finds every kind of slider, including the XY square of analog+2,
    // which counts as one.
    EXPECT_EQ(All<UIButtonAnalogBase>().size(), c.sliders);
    EXPECT_TRUE(Labelled("OK") && Labelled("MENU"));
  }
  Make("f12vert");
  EXPECT_EQ(Button(F1)->r.y, 1920 - 432);  // fire 1 above fire 2
  Make("edge2+du");
  // GUI y grows downwards, so the larger y is the lower button.
  EXPECT_GT(Button(U)->r.y, Button(D)->r.y);  // up below down
  EXPECT_EQ(log.Count("unknown scheme name"), 0);
}

TEST_F(Layouts, Versus3CentresItsMiddleButtonAndNumbersTheThree) {
  Make("versus3");
  // The middle button carries RIGHT's key; a 270 wide button centred on 1080 starts at 405.
  EXPECT_EQ(Button(R)->r.x, (1080 - 270) / 2.0f);
  EXPECT_EQ(Button(L)->txt, "1");
  EXPECT_EQ(Button(R)->txt, "2");
  EXPECT_EQ(Button(F1)->txt, "3");
}

TEST_F(Layouts, AnUnknownSchemeNumberLogsAndBuildsTheLegacyLayout) {
  platform::Log::Capture log;
  Make("legacy");
  const std::vector<Placed> legacy = Controls();
  // Goes to the factory directly, since Make() takes a name and this number has none. The number
  // must stay outside the scheme table, or the message below is never logged.
  UIButtonFactory::MakeControlSchemeNo(42);
  h().Step();
  EXPECT_TRUE(log.Contains("UIButtonFactory.MakeControlSchemeNo():unknown scheme name '' (number is 42)"));
  // Only the number of controls is compared: the four directions and two fire buttons make six.
  EXPECT_EQ(Controls().size(), legacy.size());
}

}  // namespace
}  // namespace qb
