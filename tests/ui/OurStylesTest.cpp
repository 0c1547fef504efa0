// StylesAndColoursTest.cpp -- text styles sized to the panel and rebuilt after a rotation, the background
// colour table and its setting, the camera paint, and the wiggle and glow pulses.
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/SETTINGS.h"
#include "platform/gui/Gui.h"
#include "platform/io/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Time.h"
#include "support/Harness.h"
#include "ui/ColorSchemes.h"
#include "ui/OurStyles.h"
#include "ui/UIEffects.h"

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

TEST(ColorSchemes, TableDefaultAndConstrain) {
  const ColorSchemes::Table t = ColorSchemes::MasterColorTable();
  EXPECT_EQ(t[0], (Color{0.1f, 0.1f, 0.1f, 1}));
  EXPECT_EQ(t[1], (Color{0.16f, 0.16f, 0.16f, 1}));
  EXPECT_EQ(t[2], (Color{0, 0.08f, 0.16f, 1}));
  EXPECT_EQ(t[3], (Color{0, 0.12f, 0.24f, 1}));
  EXPECT_EQ(t[4], Color::Black());
  for (int in : {-1, 5, 99}) {
    int no = in;
    SETTINGS::ConstrainBGColorNo(no);
    EXPECT_EQ(no, 0) << in;
  }
  int kept = 4;
  SETTINGS::ConstrainBGColorNo(kept);
  EXPECT_EQ(kept, 4);
  {
    Harness tv({.device = "tv"});
    EXPECT_EQ(SETTINGS::DefaultBGColorNo(), 4);
    EXPECT_EQ(ColorSchemes::GetBG(), Color::Black());  // a TV starts on black
  }
  Harness pc({.device = "pc"});
  EXPECT_EQ(SETTINGS::DefaultBGColorNo(), 0);
  EXPECT_EQ(ColorSchemes::GetBG(), t[0]);
}

TEST(ColorSchemes, BackgroundFollowsTheSettingAndOutOfRangeShowsColourZero) {
  Harness h;
  SETTINGS::SetBGColorNo(3);
  EXPECT_EQ(ColorSchemes::GetBG(), (Color{0, 0.12f, 0.24f, 1}));
  const Color hl = ColorSchemes::GetHL();
  EXPECT_NEAR(hl.r, 0.05f, 1e-6f);
  EXPECT_NEAR(hl.g, 0.17f, 1e-6f);
  EXPECT_NEAR(hl.b, 0.29f, 1e-6f);
  EXPECT_EQ(hl.a, 1);
  for (int stored : {5, -2}) {
    platform::Prefs::SetInt(SETTINGS::s_BGColorKey, stored);  // as an older or damaged store may hold
    EXPECT_EQ(ColorSchemes::GetBG(), (Color{0.1f, 0.1f, 0.1f, 1})) << stored;
  }
}

TEST(ColorSchemes, PaintsTheMainCameraOnlyWhenThereIsOne) {
  Harness h;
  ColorSchemes::SetCameraBackground(2);  // no camera yet: nothing to paint, nothing breaks
  auto* object = platform::SceneObject::Create("Main Camera");
  auto* camera = object->AddComponent<platform::Camera>();
  ColorSchemes::SetCameraBackground(2);
  EXPECT_EQ(camera->backgroundColor, (Color{0, 0.08f, 0.16f, 1}));
  ColorSchemes::SetCameraBackground(7);
  EXPECT_EQ(camera->backgroundColor, (Color{0.1f, 0.1f, 0.1f, 1}));
}

TEST(UIEffects, WigglePulsesAboutItsPivot) {
  Harness h({.fixedDt = 1.0f / 30});
  const platform::Rect r{100, 200, 80, 40};
  const platform::Vector2 pivot{140, 228}, pivotRJ{172, 220};  // below the centre; right of the centre
  float smallest = 2, largest = 0;
  for (int frame = 0; frame < 40; ++frame) {
    h.Step();
    UIEffects::Wiggle(r);
    const platform::Vector2 p = platform::Gui::matrix.Apply(pivot);
    EXPECT_NEAR(p.x, pivot.x, 1e-3f);
    EXPECT_NEAR(p.y, pivot.y, 1e-3f);
    const float s = platform::Gui::matrix.a;
    EXPECT_EQ(platform::Gui::matrix.d, s);
    smallest = std::min(smallest, s);
    largest = std::max(largest, s);
    UIEffects::WiggleRJ(r);
    const platform::Vector2 q = platform::Gui::matrix.Apply(pivotRJ);
    EXPECT_NEAR(q.x, pivotRJ.x, 1e-3f);
    EXPECT_NEAR(q.y, pivotRJ.y, 1e-3f);
  }
  EXPECT_GE(smallest, 0.9f - 1e-5f);
  EXPECT_LT(smallest, 0.95f);
  EXPECT_LE(largest, 1.1f + 1e-5f);
  EXPECT_GT(largest, 1.05f);
  platform::Gui::matrix = platform::Matrix2D::Identity();
}

TEST(UIEffects, TintsPulseWithinTheirBands) {
  Harness h({.fixedDt = 1.0f / 30});
  const Color base{0.5f, 1, 0.2f, 0.3f};
  float low = 1, high = 0;
  for (int frame = 0; frame < 40; ++frame) {
    h.Step();
    const Color g = UIEffects::Glowy(base);
    const float k = g.g;  // the green channel of base is 1, so it is the factor itself
    EXPECT_NEAR(g.r, 0.5f * k, 1e-6f);
    EXPECT_NEAR(g.b, 0.2f * k, 1e-6f);
    EXPECT_EQ(g.a, 1);
    low = std::min(low, k);
    high = std::max(high, k);
    const Color y = UIEffects::Yellowy();
    EXPECT_EQ(y.r, 1);
    EXPECT_EQ(y.g, 1);
    EXPECT_GE(y.b, 0.4f - 1e-6f);
    EXPECT_LE(y.b, 1.0f + 1e-6f);
  }
  EXPECT_GE(low, 0.65f - 1e-6f);
  EXPECT_LT(low, 0.7f);
  EXPECT_LE(high, 0.95f + 1e-6f);
  EXPECT_GT(high, 0.9f);
  EXPECT_EQ(UIEffects::Glowy().a, 1);
}

// The pause menu freezes game time: Glowy follows game time and holds still, while Yellowy and the wiggles
// run on unscaled time, each at its own rate.
TEST(UIEffects, GlowyFollowsGameTimeWhileYellowyAndTheWigglesRunOnUnscaledTime) {
  Harness h({.fixedDt = 0.1f});
  h.Step(3);
  platform::Time::SetTimeScale(0);
  const Color frozen = UIEffects::Glowy();
  const platform::Rect r{0, 0, 100, 50};
  for (int frame = 0; frame < 5; ++frame) {
    h.Step();
    const float u = platform::Time::unscaledTime();
    EXPECT_EQ(UIEffects::Glowy(), frozen);
    EXPECT_NEAR(UIEffects::Yellowy().b, std::sin(u * 15) * 0.3f + 0.7f, 1e-5f);
    UIEffects::Wiggle(r);
    EXPECT_NEAR(platform::Gui::matrix.a, std::sin(u * 12) * 0.1f + 1, 1e-5f);
    UIEffects::WiggleRJ(r);
    EXPECT_NEAR(platform::Gui::matrix.a, std::sin(u * 13) * 0.1f + 1, 1e-5f);
  }
  EXPECT_NEAR(frozen.r, std::sin(0.3f * 10) * 0.15f + 0.8f, 1e-5f);
  platform::Gui::matrix = platform::Matrix2D::Identity();
  platform::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace qb
