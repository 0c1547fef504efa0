// CTRLRTest.cpp -- the controller glyphs: squares on their point, the combined ones larger, each loaded once.
#include "input/CTRLR.h"

#include <gtest/gtest.h>

#include "platform/render/Texture2D.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::Harness;

TEST(CTRLR, GlyphsAreSquaresOnTheirPointAndTheCombinedOnesAreLarger) {
  Harness h({.width = 1920, .height = 1080});
  const platform::Rect a = CTRLR::GetRect({100, 100}, CTRLR::A);
  const platform::Rect lr = CTRLR::GetRect({100, 100}, CTRLR::LEFTRIGHT);
  EXPECT_FLOAT_EQ(a.width, 54);
  EXPECT_FLOAT_EQ(a.height, 54);
  EXPECT_FLOAT_EQ(a.x, 73);
  EXPECT_FLOAT_EQ(lr.width, a.width * 1.6f);
  EXPECT_FLOAT_EQ(lr.x + lr.width / 2, 100);
  for (int glyph = 0; glyph < CTRLR::kGlyphCount; ++glyph) EXPECT_NE(CTRLR::GetTexture(glyph), nullptr) << glyph;
  EXPECT_EQ(CTRLR::GetTexture(CTRLR::kGlyphCount), nullptr);
  EXPECT_EQ(CTRLR::GetTexture(CTRLR::B), CTRLR::GetTexture(CTRLR::B));  // loaded once
}

}  // namespace
}  // namespace qb
