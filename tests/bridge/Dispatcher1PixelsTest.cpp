// Dispatcher1PixelsTest.cpp -- the colour buffer lent to the library, the 8-bit work buffer and the
// placeholder frame of platforms without the library.
#include <gtest/gtest.h>

#include <set>

#include "Dispatcher1Fixture.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Device.h"
#include "platform/io/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/StaticState.h"
#include "support/FakeGameLibrary.h"

namespace qb {
namespace {

using platform::Color32;
using testing::CleanStaticState;
using testing::FakeGameLibrary;
using testing::FakeRenderFailure;
using testing::UseOneGame;

// Gives each test a clean dispatcher and a scripted library. MarkingPicture is opt-in: tests that
// need other hooks set them on the fake themselves, and enteredWith stays empty until a marked
// render has run.
class Dispatcher1PixelsTest : public ::testing::Test {
 protected:

  // Renders with a picture that marks each pixel by position, and records what the buffer held on entry.
  void MarkingPicture() {
    // Red carries the column and green the row, so a swapped axis or a wrong stride shows up as a
    // wrong colour. The coordinates fit a byte only while the span is at most 256.
    fake.picture = [](int x, int y) { return Color32{uint8_t(x), uint8_t(y), 7, 255}; };
    fake.onRenderColor = [this](Color32* px, int span) {
      // Copied rather than pointed to, because the same memory is drawn over later in the call and
      // may be replaced by the next one.
      enteredWith.assign(px, px + static_cast<size_t>(span) * span);
      pinnedDuringCall = dispatcher1::pixelsPinned;
    };
  }

  CleanStaticState clean;  // before the fake, whose installation a reset would undo
  FakeGameLibrary fake;
  std::vector<Color32> enteredWith;
  bool pinnedDuringCall = false;
};

bool AllZero(const std::vector<Color32>& px) {
  for (auto c : px)
    if (c != Color32{0, 0, 0, 0}) return false;
  return true;
}

TEST_F(Dispatcher1PixelsTest, ColourBufferIsReusedUntilTheSpanChangesOrACleanIsAsked) {
  MarkingPicture();
  dispatcher1::CallNativeRenderColor(16, false);
  EXPECT_TRUE(AllZero(enteredWith));  // first call: a fresh zeroed buffer
  const void* first = dispatcher1::pixels.data();

  dispatcher1::CallNativeRenderColor(16, false);
  // The same address shows that the second call with an equal span did not reallocate.
  EXPECT_EQ(dispatcher1::pixels.data(), first);
  ASSERT_EQ(enteredWith.size(), 256u);
  // Row 3, column 5 of a 16-wide buffer is element 53, which the marking picture coloured with red
  // 5 and green 3.
  EXPECT_EQ(enteredWith[3 * 16 + 5], (Color32{5, 3, 7, 255}));  // the last frame is still there

  dispatcher1::CallNativeRenderColor(16, true);
  EXPECT_TRUE(AllZero(enteredWith));
  // A clean swaps in a new zeroed buffer instead of wiping the old one, so a pointer taken before
  // it must not be used afterwards.
  EXPECT_NE(dispatcher1::pixels.data(), first);

  // A changed span reallocates without a clean being asked for: 8 × 8 gives 64 pixels, again
  // zeroed.
  dispatcher1::CallNativeRenderColor(8, false);
  EXPECT_EQ(enteredWith.size(), 64u);
  EXPECT_TRUE(AllZero(enteredWith));
  EXPECT_EQ(dispatcher1::pixelSpan, 8);
  EXPECT_EQ(dispatcher1::pixels.size(), 64u);

  auto renders = fake.Calls();
  ASSERT_EQ(renders.size(), 4u);
  for (const auto& call : renders) EXPECT_EQ(call.flags, 0);  // clean never reaches the library
  EXPECT_EQ(renders[3].span, 8);
}

TEST_F(Dispatcher1PixelsTest, FailingRendererReleasesTheBufferAndThePictureStaysUntouched) {
  MarkingPicture();
  platform::Texture2D texture(16, 16);
  dispatcher1::PinTextureAndCallNativeRenderColor(texture, 16, false);
  // The flag is up only while the library holds the pointer, which is why it is sampled inside the
  // hook and again after the return.
  EXPECT_TRUE(pinnedDuringCall);
  EXPECT_FALSE(dispatcher1::pixelsPinned);

  fake.failRenderColor = true;
  // Lowered by hand so that the expectation after the throw proves the hook ran again, instead of
  // seeing the value left by the first call.
  pinnedDuringCall = false;
  // The clean flag gives this call an empty buffer. Had it been copied despite the exception,
  // pixel (5, 3) would no longer show the first frame.
  EXPECT_THROW(dispatcher1::PinTextureAndCallNativeRenderColor(texture, 16, true), FakeRenderFailure);
  EXPECT_TRUE(pinnedDuringCall);
  EXPECT_FALSE(dispatcher1::pixelsPinned);
  EXPECT_EQ(texture.GetPixel(5, 3), (Color32{5, 3, 7, 255}));  // nothing copied from the failed call

  fake.failRenderColor = false;
  dispatcher1::PinTextureAndCallNativeRenderColor(texture, 16, false);  // the next frame works again
  EXPECT_FALSE(dispatcher1::pixelsPinned);
}

TEST_F(Dispatcher1PixelsTest, NestedRenderWhileLentOutKeepsTheLentBuffer) {
  platform::Log::Capture capture;
  const void* lent = nullptr;
  fake.onRenderColor = [&](Color32* px, int) {
    lent = px;
    // Only the first recorded call nests. Without the count check, a nested call that reached this
    // hook would nest again without end.
    if (fake.Calls().size() == 1) dispatcher1::CallNativeRenderColor(8, true);  // would reallocate
  };
  dispatcher1::CallNativeRenderColor(16, false);
  // The nested call asked for span 8 and a clean, yet address and span are still those of the
  // outer call, whose pointer the library was using at that moment.
  EXPECT_EQ(dispatcher1::pixels.data(), lent);
  EXPECT_EQ(dispatcher1::pixelSpan, 16);
  EXPECT_TRUE(capture.Contains("while the buffer is lent out"));
}

TEST_F(Dispatcher1PixelsTest, RenderedFrameLandsInTheTextureRowByRow) {
  MarkingPicture();
  platform::Texture2D texture(32, 32);
  dispatcher1::PinTextureAndCallNativeRenderColor(texture, 32, false);
  EXPECT_EQ(texture.GetPixel(0, 0), (Color32{0, 0, 7, 255}));
  EXPECT_EQ(texture.GetPixel(31, 0), (Color32{31, 0, 7, 255}));
  EXPECT_EQ(texture.GetPixel(4, 29), (Color32{4, 29, 7, 255}));  // library row y is texture row y

  // A texture smaller than the span takes the top-left part and nothing is written past its end.
  platform::Texture2D small(8, 4);
  // Rows must be copied with separate strides. A flat copy would put source element 8, the pixel
  // (8, 0), at the start of the second row, where (0, 1) is expected.
  dispatcher1::PinTextureAndCallNativeRenderColor(small, 32, false);
  EXPECT_EQ(small.GetPixel(7, 3), (Color32{7, 3, 7, 255}));
  EXPECT_EQ(small.GetPixel(0, 1), (Color32{0, 1, 7, 255}));
}

TEST_F(Dispatcher1PixelsTest, WorkBufferCopiesExactlyTheCurrentResolution) {
  UseOneGame("glim", 20, 10);
  // The library's buffer is 50 bytes longer than the 20 × 10 picture. The length must come from
  // the game's resolution, so none of the 0xEE bytes may arrive.
  fake.workBuffer.assign(20 * 10 + 50, 0xEE);
  for (int i = 0; i < 200; ++i) fake.workBuffer[i] = uint8_t(i);

  const dispatcher1::Frame8 frame = dispatcher1::getkpworkbuf();
  const std::vector<uint8_t> got(frame.bytes.begin(), frame.bytes.end());
  ASSERT_EQ(got.size(), 200u);
  EXPECT_EQ(frame.width, 20);
  EXPECT_EQ(frame.height, 10);
  EXPECT_EQ(got[199], 199);
  fake.workBuffer.assign(fake.workBuffer.size(), 0);  // the library draws on; our copy must not follow
  EXPECT_EQ(got[199], 199);
}

TEST_F(Dispatcher1PixelsTest, OnlyAFrameBeginningWithTheWholeMarkerIsAText) {
  // 32 × 2 gives 64 bytes, enough room for the 21 characters of the marker.
  UseOneGame("glim", 32, 2);
  const std::string marker = "TextModeSurfaceAhead:";
  fake.workBuffer.assign(64, ' ');
  std::copy(marker.begin(), marker.end(), fake.workBuffer.begin());
  EXPECT_TRUE(dispatcher1::IsTextModeFrame(dispatcher1::getkpworkbuf().bytes));
  // Index 20 is the marker's closing colon, so a match on the first 20 characters is not enough.
  fake.workBuffer[20] = ';';  // one byte off the marker is an ordinary picture
  EXPECT_FALSE(dispatcher1::IsTextModeFrame(dispatcher1::getkpworkbuf().bytes));
  // A frame shorter than the marker, here an empty one, must be turned down without reading past
  // its end.
  EXPECT_FALSE(dispatcher1::IsTextModeFrame({}));
}

TEST_F(Dispatcher1PixelsTest, LibraryWithoutAWorkBufferSkipsTheFrameAndLogsOnce) {
  platform::Log::Capture capture;
  // The fake's work buffer is left unset. Each of the three frames comes back empty, but the
  // message is written once instead of once a frame.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(dispatcher1::getkpworkbuf().bytes.empty());
  EXPECT_EQ(capture.Count("no work buffer"), 1);
}

TEST_F(Dispatcher1PixelsTest, ResolutionLargerThanAnyPictureSkipsTheFrameWithoutReadingTheLibrary) {
  UseOneGame("huge", 600, 10);
  // The buffer holds all 6000 bytes, so the empty result can only come from the size check and not
  // from missing data.
  fake.workBuffer.assign(600 * 10, 1);
  platform::Log::Capture capture;
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(dispatcher1::getkpworkbuf().bytes.empty());
  EXPECT_EQ(fake.Calls().size(), 0u);
  EXPECT_EQ(capture.Count("resolution 600x10 is larger than any picture"), 1);

  // Following the refusals with a good game also shows that a refusal does not stick.
  UseOneGame("wide", 512, 256);  // the widest picture there is still arrives
  fake.workBuffer.assign(512 * 256, 1);
  EXPECT_EQ(dispatcher1::getkpworkbuf().bytes.size(), 512u * 256u);
}

TEST_F(Dispatcher1PixelsTest, PlaceholderFrameIsNoiseOfZeroAndEightCrossedByTwoDiagonals) {
  const std::pair<int, int> sizes[] = {{160, 160}, {240, 160}, {320, 256}, {7, 13}};
  for (auto [w, h] : sizes) {
    for (uint32_t seed : {1u, 2u, 99u}) {
      auto frame = dispatcher1::MakePlaceholderFrame(w, h, seed);
      ASSERT_EQ(frame.size(), size_t(w) * h);
      std::set<size_t> diagonal;
      for (int x = 0; x < w; ++x) {
        // Integer division has to match the generator's rounding. At 7 × 13, column 3 gives d = 39
        // / 7 = 5, so its diagonal cells are in rows 5 and 7. With x below w, d stays below h.
        int d = x * h / w;
        diagonal.insert(size_t(d) * w + x);
        diagonal.insert(size_t(h - 1 - d) * w + x);
      }
      // The diagonals share a single value, so any one cell can supply it. It is read from the
      // frame because the test does not know which value a seed produces.
      uint8_t k = frame[*diagonal.begin()];
      EXPECT_LE(k, 254);
      std::set<uint8_t> noise;
      for (size_t i = 0; i < frame.size(); ++i) {
        if (diagonal.count(i)) {
          EXPECT_EQ(frame[i], k) << w << "x" << h << " at " << i;
        } else {
          noise.insert(frame[i]);
        }
      }
      // 7 × 13 is only 91 pixels, so the demand that both noise values occur is made of the three
      // larger sizes alone.
      if (w * h > 100) {
        EXPECT_EQ(noise, (std::set<uint8_t>{0, 8})) << w << "x" << h;
      }
    }
  }
}

TEST_F(Dispatcher1PixelsTest, PlatformWithoutTheLibraryGetsThePlaceholderInsteadOfTheWorkBuffer) {
  platform::Device::SetPlatformKind(platform::PlatformKind::Other);
  UseOneGame("glim", 40, 30);
  // 200 is neither 0 nor 8, so a frame taken from the library by mistake would count no noise at
  // all.
  fake.workBuffer.assign(40 * 30, 200);
  const std::span<const uint8_t> frame = dispatcher1::getkpworkbuf().bytes;
  const std::vector<uint8_t> got(frame.begin(), frame.end());
  // Put back before the assertions, because a failing ASSERT leaves the test body and would skip
  // it.
  platform::Device::SetPlatformKind(platform::PlatformKind::LinuxPlayer);
  ASSERT_EQ(got.size(), 1200u);
  EXPECT_EQ(fake.Calls().size(), 0u);  // the library was not asked
  size_t noise = 0;
  for (uint8_t b : got) noise += (b == 0 || b == 8);
  // The two diagonals cover at most 2 × 40 = 80 cells, leaving 1120 of noise. It is a lower bound
  // because the diagonals' own value may happen to be 0 or 8 and be counted as well.
  EXPECT_GE(noise, 1200u - 2 * 40);
}

}  // namespace
}  // namespace qb
