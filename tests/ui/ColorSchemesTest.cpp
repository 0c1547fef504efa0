// ColorSchemesTest.cpp -- the background colour table, its setting, and the camera paint.
#include "ui/ColorSchemes.h"

#include <gtest/gtest.h>

#include "persistence/SETTINGS.h"
#include "platform/io/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Color;

using testing::Harness;

// Follows a background colour number from the stored setting through the table to the camera. A
// number outside 0 to 4 ends up as colour zero on each of these paths, and the default number
// depends on the device the harness imitates.
TEST(ColorSchemes, TableDefaultAndConstrain) {
  const ColorSchemes::Table t = ColorSchemes::MasterColorTable();
  EXPECT_EQ(t[0], (Color{0.1f, 0.1f, 0.1f, 1}));
  EXPECT_EQ(t[1], (Color{0.16f, 0.16f, 0.16f, 1}));
  EXPECT_EQ(t[2], (Color{0, 0.08f, 0.16f, 1}));
  EXPECT_EQ(t[3], (Color{0, 0.12f, 0.24f, 1}));
  EXPECT_EQ(t[4], Color::Black());
  for (int in : {-1, 5, 99}) {
    // The constraint changes its argument in place, hence the copy. 5 becomes 0, not the nearest
    // valid number 4.
    int no = in;
    SETTINGS::ConstrainBGColorNo(no);
    EXPECT_EQ(no, 0) << in;
  }
  int kept = 4;
  SETTINGS::ConstrainBGColorNo(kept);
  EXPECT_EQ(kept, 4);
  {
    // The inner scope ends the TV harness before the PC one starts.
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
  // The highlight is the background plus 0.05 in each colour channel: 0, 0.12 and 0.24 become
  // 0.05, 0.17 and 0.29, while alpha stays 1.
  EXPECT_NEAR(hl.r, 0.05f, 1e-6f);
  EXPECT_NEAR(hl.g, 0.17f, 1e-6f);
  EXPECT_NEAR(hl.b, 0.29f, 1e-6f);
  EXPECT_EQ(hl.a, 1);
  for (int stored : {5, -2}) {
    // Written straight to the store, past SetBGColorNo, so the reading side has to cope with the
    // bad number itself.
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

}  // namespace
}  // namespace qb
