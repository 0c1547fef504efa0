// Texture2DTest.cpp -- a texture's pixels and the image bytes it refuses: a wrong-sized array, an outsized picture,
// a JPEG's claim, and formats other than PNG and JPEG; a game's frame written into part of its picture.
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"
#include "support/ImageBytes.h"

namespace qb::platform {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

// An 8 × 8 picture over the whole 80 × 80 screen, unblended and rows top down, as a game's picture is drawn.
struct Shows : Component {
  std::shared_ptr<Texture2D> picture;
  void OnGUI() override { Gui::DrawTextureWithTexCoords({0, 0, 80, 80}, picture, {0, 1, 1, -1}, false); }
};

// A frame wider than the part written (16 entries a row) lands in that part only, on screen and in the CPU
// pixels, frame after frame, and a new renderer shows the same.
TEST(Texture2D, AFrameIsWrittenIntoItsPartOnlyOnScreenAndInThePixels) {
  testing::Harness h{{.width = 80, .height = 80}};
  SceneRegistry::Register("frame", [] {});
  h.LoadScene("frame");
  auto picture = std::make_shared<Texture2D>(8, 8);
  picture->opaque = true;
  picture->SetPixels32(std::vector<Color32>(64, kRed));
  picture->Apply();
  SceneObject::Create("shows")->AddComponent<Shows>()->picture = picture;
  h.Step();
  ASSERT_EQ(h.PixelAt(75, 75), kRed);

  const std::vector<Color32> blue(16 * 16, kBlue), green(16 * 16, kGreen);
  picture->WriteFrame(blue.data(), 16, 4, 8);  // the left half
  h.Step();
  picture->WriteFrame(green.data(), 16, 2, 8);  // the left quarter
  h.Step();
  auto expectColumns = [&](const char* when) {
    for (const auto& [x, colour] : {std::pair{5, kGreen}, {25, kBlue}, {45, kRed}, {75, kRed}}) {
      EXPECT_EQ(h.PixelAt(x, 5), colour) << when << ", screen column " << x;
      EXPECT_EQ(h.PixelAt(x, 75), colour) << when << ", screen column " << x;
      EXPECT_EQ(picture->GetPixel(x / 10, 7), colour) << when << ", texture column " << x / 10;
    }
  };
  expectColumns("written");
  h.Resize(80, 80);  // a new renderer: the copy is made again from the CPU pixels
  h.Step();
  expectColumns("after a new renderer");
}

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
