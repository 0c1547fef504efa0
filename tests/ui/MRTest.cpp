// MRTest.cpp -- the screen metrics against hand-worked values: the areas on phone, tablet, TV and letterboxed
// screens, the rectangles built from fractions, the wrapping menu rows, and resizes taking effect at once.
#include "ui/MR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/device/Screen.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

using platform::Rect;
using platform::Screen::SetSize;

constexpr float kTol = 0.01f;

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, kTol);
  EXPECT_NEAR(got.y, want.y, kTol);
  EXPECT_NEAR(got.width, want.width, kTol);
  EXPECT_NEAR(got.height, want.height, kTol);
}

class MRTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetStaticStateForTests(); }
};

struct AreaCase {
  int sw, sh;
  float top, h, w, x, fw, fx;
  bool ls, tall, wide;
};

TEST_F(MRTest, AreasFollowTheScreenShape) {
  const AreaCase cases[] = {
      {1920, 1080, 0, 1080, 756, 582, 1917.869f, 1.065f, true, false, true},  // 16:9 is just past WIDEASP
      {2340, 1080, 0, 1080, 756, 792, 1917.869f, 211.065f, true, false, true},
      {1024, 768, 0, 768, 537.6f, 243.2f, 1024, 0, true, false, false},
      {1080, 1920, 0, 1920, 1080, 0, 1080, 0, false, false, false},  // 16:9 portrait is not letterboxed
      {1080, 2340, 0.08949f, 1921.2f, 1080, 0, 1080, 0, false, true, false},
      {1000, 1000, 0, 1000, 1000, 0, 1000, 0, false, false, false},  // square counts as portrait
      {4000, 1000, 0, 1000, 700, 1650, 1775.805f, 1112.098f, true, false, true},  // never a top margin
      {500, 2000, 0.27764f, 889.445f, 500, 0, 500, 0, false, true, false},         // never a side cap
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + " x " + std::to_string(c.sh));
    SetSize(c.sw, c.sh);
    EXPECT_NEAR(MR::TOP(), c.top, 1e-4f);
    EXPECT_NEAR(MR::H(), c.h, kTol);
    EXPECT_NEAR(MR::W(), c.w, kTol);
    EXPECT_NEAR(MR::X(), c.x, kTol);
    EXPECT_NEAR(MR::FW(), c.fw, kTol);
    EXPECT_NEAR(MR::FX(), c.fx, kTol);
    EXPECT_EQ(MR::LS(), c.ls);
    EXPECT_EQ(MR::TALL(), c.tall);
    EXPECT_EQ(MR::WIDE(), c.wide);
    EXPECT_FLOAT_EQ(MR::MINAXIS(), static_cast<float>(std::min(c.sw, c.sh)));
  }
}

TEST_F(MRTest, LetterboxedPortraitRowsSitInsideTheBand) {
  SetSize(1080, 2340);
  EXPECT_NEAR(MR::Y(), 209.4f, kTol);
  EXPECT_NEAR(MR::B(), 2130.6f, kTol);
  EXPECT_NEAR(MR::YS(), 219.87f, kTol);
  ExpectRect(MR::SR(0, 0, 1, 1), {0, 209.4f, 1080, 1921.2f});
  ExpectRect(MR::FR(0.25f, 0.5f, 0.5f, 0.1f), {270, 1170, 540, 192.12f});
  // Rows of 213.467 px, four of them wide, starting half a row below the band's top.
  ExpectRect(MR::mr8(0), {113.067f, 316.133f, 853.867f, 213.467f});
}

TEST_F(MRTest, PanelAndFullAreaRectanglesOnLandscape) {
  SetSize(1920, 1080);
  ExpectRect(MR::SR(0.1f, 0.2f, 0.5f, 0.25f), {657.6f, 216, 378, 270});
  EXPECT_EQ(MR::SRS(0.1f, 0.2f, 0.5f, 0.25f), MR::SR(0.1f, 0.2f, 0.5f, 0.25f));
  ExpectRect(MR::FR(0, 0.9f, 1, 0.1f), {1.065f, 972, 1917.869f, 108});
  SetSize(2340, 1080);
  ExpectRect(MR::FR(0.5f, 0, 0.5f, 1), {1170, 0, 958.934f, 1080});
  // Fractions outside 0..1 place rectangles outside the area rather than being clamped.
  ExpectRect(MR::SR(-1, 1.5f, 2, 0), {36, 1620, 1512, 0});
}

TEST_F(MRTest, MenuRowsWrapAroundEight) {
  SetSize(1920, 1080);
  ExpectRect(MR::mr8(0), {720, 60, 480, 120});
  ExpectRect(MR::mr8(7), {720, 900, 480, 120});
  EXPECT_EQ(MR::mr8(-1), MR::mr8(7));
  EXPECT_EQ(MR::mr8(8), MR::mr8(0));
  EXPECT_EQ(MR::mr8(11), MR::mr8(3));
}

TEST_F(MRTest, ReadsTheNewSizeAfterAResize) {
  SetSize(1920, 1080);
  EXPECT_NEAR(MR::W(), 756, kTol);
  SetSize(1080, 1920);  // a rotation: no notification, the next read sees it
  EXPECT_NEAR(MR::W(), 1080, kTol);
  EXPECT_FALSE(MR::LS());
  ExpectRect(MR::SR(0, 0.12f, 1, 0.05f), {0, 230.4f, 1080, 96});
}

}  // namespace
}  // namespace qb
