// PresentationSurface1Test.cpp -- the tiled surface: sizes and texture scales, corners, the 320-wide side
// tiles, size errors, fills that stay inside their tiles, palettes, the placeholder frame and real pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/dispatcher1.h"
#include "platform/device/Device.h"
#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Physics.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "presentation/PresentationSurface1.h"
#include "support/FakeGameLibrary.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Color32;
using platform::MeshRenderer;
using platform::Vector2;
using platform::Vector3;

// Slack for the float comparisons below: expected sizes and positions are worked out by hand,
// while the surface gets them by float arithmetic.
constexpr float kEps = 1e-4f;

// Checks each component with a non-fatal expectation, so one call can report several wrong axes
// and the test still runs on; the text passed in tells which object or case was meant.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// Gives each test a new harness with a 100 × 100 screen and an empty scene, so the surface a test
// creates is the only thing there to draw or to hit with a ray. The static helpers build frames of
// palette indices and read tiles back, both row by row with row 0 first.
class TiledSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene has to be registered before it can be loaded by name; its builder is empty on
    // purpose.
    platform::SceneRegistry::Register("blank", [] {});
    h.LoadScene("blank");
  }
  // w × h indices, each pixel's index chosen by fn(row, column).
  template <class Fn>
  static std::vector<uint8_t> Frame(int w, int h, Fn fn) {
    std::vector<uint8_t> f(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) f[static_cast<size_t>(r) * w + c] = static_cast<uint8_t>(fn(r, c));
    return f;
  }
  // Looks up the default palette, not a game's own one, so it gives the expected colour only for
  // frames drawn with dpe_palette::color_data.
  static Color32 Pal(int i) { return dpe_palette::color_data[static_cast<size_t>(i)]; }
  // Takes row before column, the reverse of PixelAt's x and y, and checks no bounds.
  static Color32 TilePixel(const platform::Texture2D& t, int row, int col) { return t.data()[row * t.width() + col]; }

  testing::Harness h{{.width = 100, .height = 100}};
};

TEST_F(TiledSurface, QuadsTextureScalesAndTouchTargetFollowTheFrameSize) {
  struct Case {
    int w, h;
    size_t mains, sides;
    Vector2 textureScale;  // of quad 0's material
    Vector3 quadScale;     // local scale of quad 0
    float planeWidth;
  };
  // The texture scale is the part of a 256 × 256 tile that the frame covers: 240 × 160 gives 240 /
  // 256 = 0.9375 and 160 / 256 = 0.625. The plane is 10 units tall, so its width is 10 · w / h: 15
  // for 240 × 160, 12.5 for 320 × 256. Frames wider than 256 keep full 10-unit quads and add tiles
  // instead.
  const Case cases[] = {
      {160, 160, 1, 0, {0.625f, 0.625f}, {10, 10, 10}, 10},
      {240, 160, 1, 0, {0.9375f, 0.625f}, {15, 10, 1}, 15},
      {200, 100, 1, 0, {0.78125f, 0.390625f}, {20, 10, 1}, 20},
      {160, 200, 1, 0, {0.625f, 0.78125f}, {8, 10, 1}, 8},  // taller than wide: the quad narrows with the plane
      {320, 256, 1, 4, {1, 1}, {10, 10, 10}, 12.5f},
      {512, 256, 2, 0, {1, 1}, {10, 10, 10}, 20},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    auto* s = PresentationSurface1::Create(c.w, c.h);
    ASSERT_EQ(s->t2d_mains256.size(), c.mains) << what;
    ASSERT_EQ(s->go_quads256.size(), c.mains) << what;
    EXPECT_EQ(s->t2d_aux64.size(), c.sides) << what;
    EXPECT_EQ(s->go_quad64s.size(), c.sides) << what;
    // Both sides are checked in one number: 256 · 1000 + 256 = 256256.
    for (const auto& t : s->t2d_mains256) EXPECT_EQ(t->width() * 1000 + t->height(), 256256) << what;
    EXPECT_EQ(s->sceneObject()->name, "PresentationSurface1.Create(" + std::to_string(c.w) + "," + std::to_string(c.h) + ");");
    auto* r = s->go_quads256[0]->GetComponent<MeshRenderer>();
    EXPECT_NEAR(r->material->mainTextureScale.x, c.textureScale.x, kEps) << what;
    EXPECT_NEAR(r->material->mainTextureScale.y, c.textureScale.y, kEps) << what;
    EXPECT_EQ(r->material->mainTexture, s->t2d_mains256[0]) << what;
    ExpectNear(s->go_quads256[0]->transform().localScale, c.quadScale, what);
    EXPECT_NEAR(s->PlaneWidth(), c.planeWidth, kEps) << what;
    ExpectNear(s->go_Touch->transform().localScale, {c.planeWidth, 10, 1}, what + " touch target");
    // Only the touch target takes touches, and it is never drawn.
    EXPECT_EQ(s->go_Touch->GetComponent<MeshRenderer>(), nullptr) << what;
    EXPECT_NE(s->go_Touch->GetComponent<platform::BoxCollider>(), nullptr) << what;
    EXPECT_EQ(s->go_quads256[0]->GetComponent<platform::BoxCollider>(), nullptr) << what;
    platform::Destroy(s->sceneObject());
    h.Step();
  }
}

// The plane is 20 units wide and each tile 10, which puts the centres at -5 and 5. Frame column
// 256 alone holds index 9, as the rest stay within 0 to 7; finding 9 in column 0 of tile 1
// therefore shows that the split falls exactly there. Column 5 of tile 1 is frame column 261.
TEST_F(TiledSurface, A512WideFrameSpreadsOverTwoTilesSideBySide) {
  auto* s = PresentationSurface1::Create(512, 256);
  ExpectNear(s->go_quads256[0]->transform().position(), {-5, 0, 0}, "tile 0");
  ExpectNear(s->go_quads256[1]->transform().position(), {5, 0, 0}, "tile 1");
  s->UpdateWithPixel8Data(Frame(512, 256, [](int r, int c) { return c == 256 ? 9 : (r + c) % 8; }), dpe_palette::color_data);
  EXPECT_EQ(TilePixel(*s->t2d_mains256[1], 17, 0), Pal(9));
  EXPECT_EQ(TilePixel(*s->t2d_mains256[0], 17, 255), Pal((17 + 255) % 8));
  EXPECT_EQ(TilePixel(*s->t2d_mains256[1], 3, 5), Pal((3 + 261) % 8));
}

TEST_F(TiledSurface, CornersAndTouchTargetFollowTheSurfaceAcrossTheWorld) {
  auto* s = PresentationSurface1::Create(240, 160);
  ExpectNear(s->UpperLeftCorner(), {-7.5f, 5, 0}, "upper left");
  ExpectNear(s->LowerRightCorner(), {7.5f, -5, 0}, "lower right");
  s->transform().localPosition = {3, -2, 0};
  ExpectNear(s->UpperLeftCorner(), {-4.5f, 3, 0}, "moved upper left");
  ExpectNear(s->LowerRightCorner(), {10.5f, -7, 0}, "moved lower right");
  h.Step();  // the touch target's renderer is gone by now; its collider still answers rays
  platform::RaycastHit hit;
  ASSERT_TRUE(platform::Physics::Raycast({{10.4f, -6.9f, -10}, {0, 0, 1}}, &hit));
  EXPECT_EQ(hit.sceneObject(), s->go_Touch);
  EXPECT_FALSE(platform::Physics::Raycast({{10.6f, -6.9f, -10}, {0, 0, 1}}, &hit));
}

// The 12.5-unit plane runs from -6.25 to 6.25. The main tile takes the first 10 units, centre
// -1.25, and the side column the last 2.5, centre 5. A band of 64 rows is 64 / 256 of the height,
// or 2.5 units, so the centres step down from 3.75 by 2.5.
TEST_F(TiledSurface, SideTilesOf320WideFramesHoldColumns256OnInBandsOf64Rows) {
  auto* s = PresentationSurface1::Create(320, 256);
  ExpectNear(s->go_quads256[0]->transform().position(), {-1.25f, 0, 0}, "main tile");
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(s->go_quad64s[j]->name, "go_quad64s[" + std::to_string(j) + "]");
    ExpectNear(s->go_quad64s[j]->transform().position(), {5.0f, 3.75f - 2.5f * j, 0}, "side tile " + std::to_string(j));
    ExpectNear(s->go_quad64s[j]->transform().lossyScale(), {2.5f, 2.5f, 2.5f}, "side tile scale");
    EXPECT_EQ(s->t2d_aux64[j]->width() * 100 + s->t2d_aux64[j]->height(), 6464);
  }
  // Rows weigh 7 and columns 1, so swapped coordinates or a wrong band change the index. Row 64,
  // column 256 gives 704 % 256 = 192; row 255, column 319 gives 2104 % 256 = 56.
  s->UpdateWithPixel8Data(Frame(320, 256, [](int r, int c) { return (r * 7 + c) % 256; }), dpe_palette::color_data);
  EXPECT_EQ(TilePixel(*s->t2d_aux64[1], 0, 0), Pal((64 * 7 + 256) % 256));  // frame row 64, column 256
  EXPECT_EQ(TilePixel(*s->t2d_aux64[3], 63, 63), Pal((255 * 7 + 319) % 256));
  EXPECT_EQ(TilePixel(*s->t2d_mains256[0], 64, 255), Pal((64 * 7 + 255) % 256));
}

TEST_F(TiledSurface, ARepeatedFrameLeavesTheTilesAndAChangedRowReachesOnlyItsTiles) {
  auto* s = PresentationSurface1::Create(320, 256);
  auto frame = Frame(320, 256, [](int r, int c) { return (r + c) % 256; });
  s->UpdateWithPixel8Data(frame, dpe_palette::color_data);
  // Collects the change stamps with the main tile first and the side tiles after it, so index 0 is
  // the main tile and index j + 1 is side tile j. The check further down relies on this order.
  auto stamps = [&] {
    std::vector<uint64_t> all;
    for (const auto* tiles : {&s->t2d_mains256, &s->t2d_aux64})
      for (const auto& tile : *tiles) all.push_back(tile->changeStamp());
    return all;
  };
  const std::vector<uint64_t> first = stamps();
  s->UpdateWithPixel8Data(frame, dpe_palette::color_data);
  EXPECT_EQ(stamps(), first) << "nothing to upload or to present again";

  // The pixel held (70 + 300) % 256 = 114 before, so 9 is a real change. Column 300 lies beyond
  // the main tile, whose stamp must stay as it was.
  frame[static_cast<size_t>(70) * 320 + 300] = 9;  // row 70, in side tile 1's band
  s->UpdateWithPixel8Data(frame, dpe_palette::color_data);
  const std::vector<uint64_t> second = stamps();
  // Index 2 is side tile 1, the only one that may have a new stamp. Frame row 70 is its row 70 -
  // 64 = 6.
  for (size_t i = 0; i < second.size(); ++i) EXPECT_EQ(second[i] != first[i], i == 2) << "tile " << i;
  EXPECT_EQ(TilePixel(*s->t2d_aux64[1], 6, 300 - 256), Pal(9));
}

// 1250 × 1000 pixels over the 12.5 × 10 plane: 100 pixels a unit, the side column from x = 1000.
TEST(TiledSurfacePixels, SideTilesShowColumn256AtTheirLeftEdgeAndRow64AtTheTopOfTile1) {
  // Needs its own harness rather than the fixture's, since the screen must have the plane's 12.5
  // to 10 shape for the hand-worked pixel positions to hold.
  testing::Harness h{{.width = 1250, .height = 1000}};
  platform::SceneRegistry::Register("blank", [] {});
  h.LoadScene("blank");
  auto* s = PresentationSurface1::Create(320, 256);
  // Red (4) in rows 64-79 of columns 256 on, green (2) everywhere else.
  std::vector<uint8_t> frame(320 * 256);
  // A frame row is 1000 / 256, about 3.9 screen pixels, so the red band runs from y 250 to 312.5.
  // Only the top quarter of side tile 1 is red: were the tile upside down, red would show at y 490
  // and green at y 260.
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 320; ++c) frame[r * 320 + c] = (r >= 64 && r < 80 && c >= 256) ? 4 : 2;
  s->UpdateWithPixel8Data(frame, dpe_palette::color_data);
  h.Step();
  const Color32 red = dpe_palette::color_data[4], green = dpe_palette::color_data[2];
  EXPECT_EQ(h.PixelAt(1003, 260), red);    // side tile 1, just below its top edge (y = 250)
  EXPECT_EQ(h.PixelAt(1003, 240), green);  // side tile 0, just above it
  EXPECT_EQ(h.PixelAt(996, 260), green);   // main tile, column 255
  EXPECT_EQ(h.PixelAt(1003, 490), green);  // side tile 1's bottom edge shows row 127
}

TEST_F(TiledSurface, SizeErrorsAreLoggedIndependentlyAndTheSurfaceIsStillBuilt) {
  struct Case {
    int w, h;
    std::vector<std::string> errors;
  };
  const std::string width = "PresentationSurface1: bad width: width above 256 must be 320 or 512!";
  const std::string height256 = "PresentationSurface1: bad height: width above 256 requires height == 256!";
  const std::string tall = "PresentationSurface1: bad height: must be 256 or less!";
  // The three checks don't exclude one another: 300 × 200 fails on width and on the height that
  // wide frames need, and 600 × 300 also on the limit of 256. Errors are compared as a list, so
  // their order counts too.
  const Case cases[] = {
      {256, 256, {}}, {320, 256, {}}, {512, 256, {}}, {100, 40, {}}, {0, 0, {}},
      {300, 256, {width}}, {320, 200, {height256}}, {200, 300, {tall}},
      {300, 200, {width, height256}}, {600, 300, {width, height256, tall}},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the messages of earlier surfaces out of the comparison.
    platform::Log::Capture capture;
    auto* s = PresentationSurface1::Create(c.w, c.h);
    std::vector<std::string> errors;
    for (const auto& line : capture.Lines())
      if (line.level == platform::LogLevel::Error) errors.push_back(line.text);
    EXPECT_EQ(errors, c.errors) << c.w << "x" << c.h;
    EXPECT_FALSE(s->go_quads256.empty());
  }
}

// Under the sanitizers these also prove no write lands outside a tile; without them the contents say the same.
TEST_F(TiledSurface, FillsOfBadSizesAndShortBuffersStayInsideTilesAndBuffers) {
  struct Case {
    int w, h;
    size_t bufferSize;  // what the caller really hands over
  };
  const Case cases[] = {
      {200, 300, 200 * 300},  // rows past 255 have no tile
      {300, 256, 300 * 256},  // columns past 255 have no tile
      {320, 200, 320 * 200},  // side tiles 3 and part of 2 have no frame rows
      {300, 300, 300 * 300},
      {512, 300, 512 * 300},
      {160, 160, 160 * 10 + 7},  // a buffer shorter than the frame
  };
  platform::Log::Capture capture;  // the size errors, tested above
  for (const Case& c : cases) {
    auto* s = PresentationSurface1::Create(c.w, c.h);
    // Paints the main tiles in a marker colour first, so that pixels the fill didn't touch can be
    // told from those it wrote.
    for (auto& t : s->t2d_mains256) t->SetPixels32(std::vector<Color32>(256 * 256, Color32{1, 2, 3, 255}));
    std::vector<uint8_t> frame(c.bufferSize);
    // 251 is prime and divides none of the widths, so neighbouring rows differ and a wrong stride
    // shows. At width 200, row 1 starts with index 200; a stride of 256 would put 256 % 251 = 5
    // there.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i % 251);
    s->UpdateWithPixel8Data(frame, dpe_palette::color_data);
    const auto& t0 = *s->t2d_mains256[0];
    // Counts the whole rows that the buffer holds, up to the tile's 256. The short buffer has 1607
    // bytes, which is 10 rows of 160 and 7 pixels over.
    const int rows = std::min<int>(256, static_cast<int>(c.bufferSize / c.w));
    // Row r of the tile is frame row r: the stride is the frame's width, not the tile's.
    EXPECT_EQ(TilePixel(t0, rows - 1, 0), Pal(static_cast<int>((static_cast<size_t>(rows - 1) * c.w) % 251))) << c.w;
    EXPECT_EQ(TilePixel(t0, 1, std::min(c.w, 256) - 1), Pal((c.w + std::min(c.w, 256) - 1) % 251)) << c.w;
    if (c.w < 256) {
      EXPECT_EQ(TilePixel(t0, 0, c.w), (Color32{1, 2, 3, 255})) << "right of the frame keeps its pixels";
    }
    // Looks at rows + 1 and not rows, because a short buffer's leftover pixels may land in the row
    // right after the last whole one: row 10 in the short case, so row 11 is checked.
    if (rows < 256) {
      EXPECT_EQ(TilePixel(t0, rows + 1, 0), (Color32{1, 2, 3, 255})) << "below the frame keeps its pixels";
    }
  }
}

TEST_F(TiledSurface, FramesAreColouredWithTheCurrentGamesPaletteOrTheDefault) {
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = "glim";
  game->resolutions = {{16, 16}};
  dispatcher1::UseGamesForTests({game});
  auto* s = PresentationSurface1::Create(16, 16);
  const std::vector<uint8_t> frame = Frame(16, 16, [](int r, int) { return r == 0 ? 15 : r == 1 ? 6 : 224; });

  // The game has no palette of its own yet, so the default colours apply.
  s->Present(frame, false);
  EXPECT_EQ(TilePixel(*s->t2d_mains256[0], 0, 3), (Color32{0xFF, 0xFF, 0xFF, 255}));
  EXPECT_EQ(TilePixel(*s->t2d_mains256[0], 1, 3), (Color32{0xAA, 0x55, 0x00, 255}));
  EXPECT_EQ(TilePixel(*s->t2d_mains256[0], 2, 3), (Color32{0, 0, 0, 255}));

  Palette own{};
  own[15] = {10, 20, 30, 255};
  game->set_current_palette(own);
  // The indices are the same as in the last call and only the palette is new, so the surface must
  // not take this for a repeated frame and skip it.
  s->Present(frame, false);
  EXPECT_EQ(TilePixel(*s->t2d_mains256[0], 0, 3), (Color32{10, 20, 30, 255}));
  // The game's palette must not be written into the shared default table, which other games and
  // tests read.
  EXPECT_EQ(dpe_palette::color_data[15], (Color32{0xFF, 0xFF, 0xFF, 255}));
}

TEST_F(TiledSurface, WithoutTheGameLibraryThePlaceholderShowsNoiseOf0And8CrossedByAnX) {
  platform::Device::SetPlatformKind(platform::PlatformKind::Other);
  auto game = std::make_shared<Zelk2DGame>(0);
  game->resolutions = {{64, 32}};
  dispatcher1::UseGamesForTests({game});
  // The placeholder is drawn only where the platform carries no game library, so the rest of the
  // test means nothing unless this holds.
  ASSERT_FALSE(dispatcher1::PlatformCarriesNativeLibrary());
  auto* s = PresentationSurface1::Create(64, 32);
  s->PresentGameFrame(false);
  const auto& t = *s->t2d_mains256[0];
  // The X's colour is read from its top left pixel instead of being fixed here; the checks after
  // it only ask that both diagonals share it.
  const Color32 black = Pal(0), grey = Pal(8), cross = TilePixel(t, 0, 0);
  EXPECT_EQ(TilePixel(t, 31, 0), cross);   // the other diagonal starts at the bottom row
  EXPECT_EQ(TilePixel(t, 15, 31), cross);  // (31 × 32) div 64 = 15
  EXPECT_EQ(TilePixel(t, 16, 31), cross);
  int noise = 0;
  for (int r = 0; r < 32; ++r)
    for (int c = 0; c < 64; ++c) {
      const Color32 p = TilePixel(t, r, c);
      // Row of the falling diagonal in this column, rounded down; the rising one is at 31 - d. The
      // two sum to 31, an odd number, so they never meet in one pixel: 64 columns take 128 of the
      // 2048 pixels and leave 1920 for noise.
      const int d = c * 32 / 64;
      if (r != d && r != 31 - d) {
        EXPECT_TRUE(p == black || p == grey) << r << "," << c;
        noise += p == grey;
      }
    }
  // The noise is random, so the bounds are set wide: they catch a picture that is nearly all black
  // or all grey, not an uneven mix.
  EXPECT_GT(noise, 200);  // about half of 1920
  EXPECT_LT(noise, 1700);
}

TEST_F(TiledSurface, TheGameLibrarysWorkBufferIsWhatTheTilesShow) {
  testing::FakeGameLibrary fake;
  platform::Device::SetPlatformKind(platform::PlatformKind::LinuxPlayer);
  auto game = std::make_shared<Zelk2DGame>(0);
  game->resolutions = {{8, 4}};
  dispatcher1::UseGamesForTests({game});
  // Each of the 32 pixels gets its own index, so row 3, column 7 must show 3 · 8 + 7 = 31 and any
  // shift or swap gives another colour.
  fake.workBuffer = Frame(8, 4, [](int r, int c) { return r * 8 + c; });
  auto* s = PresentationSurface1::Create(8, 4);
  s->PresentGameFrame(false);
  EXPECT_EQ(TilePixel(*s->t2d_mains256[0], 3, 7), Pal(31));
  EXPECT_EQ(TilePixel(*s->t2d_mains256[0], 1, 2), Pal(10));
}

// 100 × 100 pixels over a 10 × 10 plane: the frame's top half red, bottom half green.
TEST_F(TiledSurface, TheFrameIsShownUprightAndHidingTheRenderersLeavesTheClearColour) {
  auto* s = PresentationSurface1::Create(160, 160);
  s->UpdateWithPixel8Data(Frame(160, 160, [](int r, int) { return r < 80 ? 4 : 2; }), dpe_palette::color_data);
  h.Step();
  EXPECT_EQ(h.PixelAt(50, 10), Pal(4));
  EXPECT_EQ(h.PixelAt(50, 90), Pal(2));
  // Screen row 50 is where red turns to green, so 48 and 52 test close to the line, and x 2 and 97
  // close to the sides.
  EXPECT_EQ(h.PixelAt(2, 48), Pal(4));
  EXPECT_EQ(h.PixelAt(97, 52), Pal(2));

  s->SetRenderersEnabled(false);
  // The picture only changes when another frame is drawn, so a step has to come between hiding the
  // renderers and reading pixels.
  h.Step();
  EXPECT_EQ(h.PixelAt(50, 10), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(h.PixelAt(50, 90), (Color32{0, 0, 0, 255}));
}

TEST_F(TiledSurface, NoiseIsOpaqueAndVaried) {
  platform::Texture2D t(64, 64);
  PresentationSurface1::FillWithNoise(t);
  // Counts the different red values. With 4096 pixels over 256 values each should turn up about 16
  // times, so even noise passes 200 easily, while a flat or coarse fill does not.
  int distinctRed = 0;
  std::vector<bool> seen(256);
  for (int i = 0; i < 64 * 64; ++i) {
    EXPECT_EQ(t.data()[i].a, 255);
    // The comma joins both actions under the one condition: the count goes up and the value is
    // marked as seen.
    if (!seen[t.data()[i].r]) ++distinctRed, seen[t.data()[i].r] = true;
  }
  EXPECT_GT(distinctRed, 200);
}

}  // namespace
}  // namespace qb
