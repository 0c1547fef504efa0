// OurStylesTest.cpp -- text styles sized to the panel, their families, and their rebuilding after a rotation.
#include "ui/OurStyles.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/Gui.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Color;
using platform::GuiStyle;
using platform::TextAnchor;
using testing::Harness;

TEST(OurStyles, FontSizeKeepsItsShareOfThePanel) {
  struct Case {
    int w, h, points, pixels;
  };
  const Case cases[] = {
      {320, 480, 16, 16},    // the notional phone: points are pixels
      {1920, 1080, 16, 37},  // panel 756 wide: 37.8 truncated
      {1080, 1920, 14, 47},  // panel 1080 wide: 47.25
      {1280, 720, 10, 15},   // panel 504 wide: 15.75
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    Harness h({.width = c.w, .height = c.h});
    EXPECT_EQ(OurStyles::LABELCJ(c.points).fontSize, c.pixels);
    EXPECT_EQ(OurStyles::LABELLJ(c.points).fontSize, c.pixels);
    EXPECT_EQ(OurStyles::BUTTONBASE(c.points).fontSize, c.pixels);
  }
}

TEST(OurStyles, FamiliesAlignAndWrapAsNamed) {
  Harness h;
  struct Case {
    const GuiStyle& style;
    TextAnchor alignment;
    bool wrap;
  };
  const Case cases[] = {
      {OurStyles::LABELLJ(12), TextAnchor::MiddleLeft, false},
      {OurStyles::LABELULX(12), TextAnchor::UpperLeft, true},
      {OurStyles::LABELURX(12), TextAnchor::UpperRight, true},
      {OurStyles::LABELRJ(12), TextAnchor::MiddleRight, false},
      {OurStyles::LABELCJ(12), TextAnchor::MiddleCenter, false},
      {OurStyles::CENTERWRAP(12), TextAnchor::MiddleCenter, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.style.alignment, c.alignment);
    EXPECT_EQ(c.style.wordWrap, c.wrap);
    EXPECT_EQ(c.style.normal.textColor, Color::White());
  }
  // The button keeps the skin's pictures, border and wrap, and only takes the centring and the size.
  const GuiStyle& button = OurStyles::BUTTONBASE(12);
  const GuiStyle& skin = platform::GuiSkin::Base().button;
  EXPECT_EQ(button.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(button.wordWrap, skin.wordWrap);
  EXPECT_EQ(button.border, skin.border);
  ASSERT_TRUE(skin.normal.background);
  EXPECT_EQ(button.normal.background, skin.normal.background);
}

TEST(OurStyles, SameRequestSharesOneStyleUntilTheScreenTurns) {
  Harness h({.width = 1280, .height = 720});
  const GuiStyle* before = &OurStyles::LABELCJ(14);
  EXPECT_EQ(&OurStyles::LABELCJ(14), before);
  EXPECT_NE(&OurStyles::LABELCJ(15), before);
  const GuiStyle& leftBefore = OurStyles::LABELLJ(14);
  EXPECT_EQ(leftBefore.fontSize, 22);  // 504 × 14 / 320 = 22.05

  h.Resize(720, 1280);
  // LABELLJ does not look at the screen itself: asked first after the turn, it still has the old size.
  EXPECT_EQ(OurStyles::LABELLJ(14).fontSize, 22);
  const GuiStyle& centred = OurStyles::LABELCJ(14);  // notices the turn and drops every family
  EXPECT_EQ(centred.fontSize, 31);                   // 720 × 14 / 320 = 31.5
  EXPECT_EQ(OurStyles::LABELLJ(14).fontSize, 31);
  // What was handed out before the drop still reads as it was for the rest of the frame.
  EXPECT_EQ(leftBefore.fontSize, 22);
}

// Which families look at the screen themselves: asked first after a turn, a checking family rebuilds at the
// new panel width, while LABELLJ and CENTERWRAP hand back what they built before.
TEST(OurStyles, OnlyTheCheckingFamiliesNoticeATurnByThemselves) {
  using Family = const GuiStyle& (*)(int);
  struct Case {
    const char* name;
    Family family;
    bool checks;
  };
  const Case cases[] = {
      {"LABELLJ", OurStyles::LABELLJ, false},       {"LABELULX", OurStyles::LABELULX, true},
      {"LABELURX", OurStyles::LABELURX, true},      {"LABELRJ", OurStyles::LABELRJ, true},
      {"LABELCJ", OurStyles::LABELCJ, true},        {"BUTTONBASE", OurStyles::BUTTONBASE, true},
      {"CENTERWRAP", OurStyles::CENTERWRAP, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h({.width = 1280, .height = 720});
    EXPECT_EQ(c.family(14).fontSize, 22);  // panel 504 wide
    h.Resize(720, 1280);
    EXPECT_EQ(c.family(14).fontSize, c.checks ? 31 : 22);  // panel 720 wide
  }
}

}  // namespace
}  // namespace qb
