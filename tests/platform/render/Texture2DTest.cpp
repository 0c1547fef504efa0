// Texture2DTest.cpp -- a texture's pixels and the image bytes it refuses: a wrong-sized array, an outsized picture,
// a JPEG's claim, and formats other than PNG and JPEG.
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/io/Log.h"
#include "support/ImageBytes.h"

namespace qb::platform {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

TEST(Texture2D, WrongSizedPixelArrayIsRefusedAndReadsClampToTheEdge) {
  Texture2D t(2, 2);
  t.SetPixel(1, 1, kRed);
  Log::Capture capture;
  t.SetPixels32(std::vector<Color32>(3, kBlue));
  EXPECT_TRUE(capture.Contains("TEXTURE: SetPixels32 given 3 pixels for a 2x2 texture"));
  EXPECT_EQ(t.GetPixel(5, 7), kRed);
  EXPECT_EQ(t.GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  t.SetPixel(-1, 0, kRed);  // outside: ignored
  EXPECT_EQ(t.GetPixels32(), (std::vector<Color32>{{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, kRed}));
}

TEST(Texture2D, ImageBytesOfAnOutsizedPictureAreRefused) {
  const std::string ordinary = testing::PictureBytes(64, 32);
  ASSERT_NE(Texture2D::LoadFromMemory(ordinary.data(), ordinary.size()), nullptr);
  const std::string wide = testing::PictureBytes(9000, 2);
  Log::Capture capture;
  EXPECT_EQ(Texture2D::LoadFromMemory(wide.data(), wide.size()), nullptr);
  EXPECT_TRUE(capture.Contains("TEXTURE: Refused image bytes of 9000x2"));

  // A header alone claiming 60000 x 60000 is refused before anything is decoded or allocated.
  const std::string claim = testing::ClaimingSize(testing::PictureBytes(1, 1), 60000);
  EXPECT_EQ(Texture2D::LoadFromMemory(claim.data(), claim.size()), nullptr);
  EXPECT_TRUE(capture.Contains("TEXTURE: Refused image bytes of 60000x60000"));
}

// The decoders allocate the whole picture before reading it, so a JPEG's claim is judged by its frame header
// too, and formats whose size is not read that way are not decoded from outside bytes at all.
TEST(Texture2D, ImageBytesAreJudgedByTheirJpegHeaderAndOtherFormatsRefused) {
  const std::string jpeg = testing::PictureBytes(40, 20, true);
  auto ordinary = Texture2D::LoadFromMemory(jpeg.data(), jpeg.size());
  ASSERT_NE(ordinary, nullptr);
  EXPECT_EQ(ordinary->width(), 40);
  const std::string claim = testing::ClaimingSize(jpeg, 60000, true);
  Log::Capture capture;
  EXPECT_EQ(Texture2D::LoadFromMemory(claim.data(), claim.size()), nullptr);
  EXPECT_TRUE(capture.Contains("TEXTURE: Refused image bytes of 60000x60000"));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
  std::string bmp(1 << 16, '\0');
  SDL_RWops* rw = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
  SDL_SaveBMP_RW(surface, rw, 0);
  bmp.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  EXPECT_EQ(Texture2D::LoadFromMemory(bmp.data(), bmp.size()), nullptr);
  EXPECT_TRUE(capture.Contains("TEXTURE: Refused image bytes that are neither PNG nor JPEG"));
}

}  // namespace
}  // namespace qb::platform
