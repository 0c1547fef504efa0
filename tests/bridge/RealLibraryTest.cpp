// RealLibraryTest.cpp -- dispatcher1 against the built libdozadud.so: the version handshake, the game count
// and a full-span colour render, as the catalogue and the play screen will drive them.
#include <gtest/gtest.h>

#include "bridge/dispatcher1.h"
#include "platform/io/NativeLibrary.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"

namespace qb {
namespace {

// Loads the built library for each test, with static state reset before and after, so selections
// made through dispatcher1 in one test do not leak into the next. One test checks only the
// prefixes of text answers; the other drives a game through one frame and looks at the pixels that
// reach a texture.
class RealLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetStaticStateForTests();
    // A failed load is fatal here, so gtest skips the test body but still runs TearDown.
    ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  }
  void TearDown() override { platform::ResetStaticStateForTests(); }
};

TEST_F(RealLibraryTest, AnswersTheVersionHandshakeAndTheGameCount) {
  EXPECT_TRUE(dispatcher1::entrypoint1(D1OP1::GETVERSION, static_cast<int>(D1OP1::MAXIMUM)).starts_with("ver:"));
  EXPECT_TRUE(dispatcher1::entrypoint2(D1OP2::GETVERSION, std::to_string(static_cast<int>(D1OP2::MAXIMUM)))
                  .starts_with("ver:"));
  dispatcher1::entrypoint1(D1OP1::SETPLATFORM, static_cast<int>(dispatcher1::PlatformCode()));
  EXPECT_TRUE(dispatcher1::entrypoint1(D1OP1::GETMAXGAMES, 0).starts_with("max:"));
}

TEST_F(RealLibraryTest, ColourRenderFillsTheFullSpanTexture) {
  std::string max = dispatcher1::entrypoint1(D1OP1::GETMAXGAMES, 0);
  if (max == "max:0") GTEST_SKIP() << "the library holds no game yet";
  platform::Texture2D texture(dispatcher1::kColourSpan, dispatcher1::kColourSpan);
  // A marker with alpha 4: the check for alpha 255 at the end can pass only if the render has
  // overwritten this pixel.
  texture.SetPixel(0, 0, {1, 2, 3, 4});
  // Game and resolution are chosen before the reset, and a frame is run before the render so that
  // there is a picture to fetch.
  dispatcher1::entrypoint1(D1OP1::SETGAMENO, 0);
  dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, 0);
  dispatcher1::entrypoint1(D1OP1::RESET, 1);
  dispatcher1::entrypoint1(D1OP1::GAIN, 0);
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  dispatcher1::PinTextureAndCallNativeRenderColor(texture, dispatcher1::kColourSpan, false);
  EXPECT_FALSE(dispatcher1::pixelsPinned);
  EXPECT_EQ(dispatcher1::pixels.size(), size_t(512) * 512);
  EXPECT_EQ(texture.GetPixel(0, 0).a, 255);  // the game's opaque pixel replaced the marker
}

}  // namespace
}  // namespace qb
