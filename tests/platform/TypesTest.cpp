// TypesTest.cpp -- the shared value types' colour arithmetic: the byte product and the tint of RGBA8 colours.
#include "platform/Types.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::platform {
namespace {

TEST(ByteProduct, IsTheProductOverTwoHundredFiftyFiveRoundedToTheNearest) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const auto want = static_cast<int>(std::lround(a * b / 255.0));
      ASSERT_EQ(ByteProduct(static_cast<uint8_t>(a), static_cast<uint8_t>(b)), want) << a << " * " << b;
    }
  }
}

TEST(ByteProduct, TintsAColourChannelByChannel) {
  EXPECT_EQ((Color32{255, 128, 1, 0} * Color32{10, 128, 128, 255}), (Color32{10, 64, 1, 0}));
  EXPECT_EQ((Color32{12, 34, 56, 78} * Color32{255, 255, 255, 255}), (Color32{12, 34, 56, 78}));
}

}  // namespace
}  // namespace qb::platform
