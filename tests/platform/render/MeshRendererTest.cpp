// MeshRendererTest.cpp -- real pixels from the headless renderer: texture orientation, depth order, materials,
// clear colour, and screenshots that load back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "support/Harness.h"

namespace qb::platform {
namespace {

// Draws small scenes with the headless renderer and compares single pixels with the colours
// expected there. The fixture loads an empty scene, and the tests put screen-filling quads into
// it, change their mesh, material or transform, and call h.Step() to draw a frame before reading
// it. Screen rows count from the top while texture rows count from the bottom, so pixel (10, 90)
// shows the lower left of a plain quad. Tests that loop over cases destroy their quads each time,
// since a leftover one would cover the same pixels.
constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// 100 × 100 pixels through the default camera (half-height 5): a 10 × 10 quad at the origin fills the screen.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneRegistry::Register("blank", [] {});
    h.LoadScene("blank");
  }
  // A screen-filling quad showing texture, or null for the material's default.
  MeshRenderer* FullScreenQuad(std::shared_ptr<Texture2D> texture, float z = 0) {
    SceneObject* quad = CreatePrimitiveQuad();
    quad->transform().localPosition = {0, 0, z};
    // The view is twice the half-height, 10 units high, and as wide because the screen is square.
    quad->transform().localScale = {10, 10, 1};
    auto* r = quad->GetComponent<MeshRenderer>();
    r->material->mainTexture = std::move(texture);
    // Callers reach the mesh, the material and, through sceneObject(), the object to destroy from
    // this one pointer.
    return r;
  }
  // Four 2 × 2 blocks: the lower rows red (left) and green (right), the upper rows blue and white. (SDL's
  // software triangle path samples a 2 × 2 texture wrongly, so the blocks are not single texels.)
  static std::shared_ptr<Texture2D> Corners() {
    auto t = std::make_shared<Texture2D>(4, 4);
    // Row 0 is the bottom row, so y < 2 picks the lower blocks.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t->SetPixel(x, y, y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite));
    t->Apply();
    return t;
  }
  testing::Harness h{{.width = 100, .height = 100}};
};

TEST_F(RenderTest, TextureRowZeroIsAtTheBottomOfAPlainQuadAndAtTheTopWithInvertedUvs) {
  MeshRenderer* r = FullScreenQuad(Corners());
  h.Step();
  EXPECT_EQ(h.PixelAt(10, 90), kRed);  // bottom left
  EXPECT_EQ(h.PixelAt(90, 90), kGreen);
  EXPECT_EQ(h.PixelAt(10, 10), kBlue);  // top left
  EXPECT_EQ(h.PixelAt(90, 10), kWhite);

  // Turns the picture upside down without moving the quad: the texture's lower left, red, goes to
  // the top left, and its upper right, white, to the bottom right.
  for (auto& uv : r->mesh->uv) uv.y = 1 - uv.y;
  h.Step();
  EXPECT_EQ(h.PixelAt(10, 10), kRed);
  EXPECT_EQ(h.PixelAt(90, 90), kWhite);
}

TEST_F(RenderTest, RotatedQuadsKeepTheirTextureOnTheirOwnCorners) {
  struct Case {
    float degrees;
    Color32 bottomLeft, bottomRight, topLeft, topRight;
  };
  // 0 and 180 degrees take the rectangle copy (with flips), 90 degrees the triangle path.
  for (const Case c : {Case{0, kRed, kGreen, kBlue, kWhite}, Case{180, kWhite, kBlue, kGreen, kRed},
                       Case{90, kBlue, kRed, kWhite, kGreen}}) {
    MeshRenderer* r = FullScreenQuad(Corners());
    r->transform().localRotationZ = c.degrees;
    h.Step();
    EXPECT_EQ(h.PixelAt(10, 90), c.bottomLeft) << c.degrees;
    EXPECT_EQ(h.PixelAt(90, 90), c.bottomRight) << c.degrees;
    EXPECT_EQ(h.PixelAt(10, 10), c.topLeft) << c.degrees;
    EXPECT_EQ(h.PixelAt(90, 10), c.topRight) << c.degrees;
    Destroy(r->sceneObject());
  }
}

TEST_F(RenderTest, VertexColoursBlendAcrossTheTriangles) {
  MeshRenderer* r = FullScreenQuad(nullptr);
  r->material->blend = BlendMode::VertexColor;
  // One colour per vertex, the two bottom corners first and then the two top ones.
  r->mesh->colors = {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};  // red bottom, blue top
  h.Step();
  EXPECT_GT(h.PixelAt(50, 98).r, 240);
  EXPECT_GT(h.PixelAt(50, 1).b, 240);
  const Color32 middle = h.PixelAt(50, 50);
  // Halfway up, red and blue each contribute about half of 255; the tolerance of 8 leaves room for
  // rounding and for the pixel not lying exactly on the middle.
  EXPECT_NEAR(middle.r, 128, 8);
  EXPECT_NEAR(middle.b, 128, 8);
}

TEST_F(RenderTest, LoadedImageIsFlippedSoItShowsUpright) {
  const auto file = std::filesystem::path(h.dataDir()) / "topred.png";
  // RGBA32 names the byte order in memory, red first, which is what lets the pixels be written as
  // Color32.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Color32*>(s->pixels);
  px[0] = kRed;                                           // the file's top row
  *reinterpret_cast<Color32*>(static_cast<uint8_t*>(s->pixels) + s->pitch) = kBlue;  // its bottom row
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);

  auto texture = Texture2D::Load(file.string());
  ASSERT_NE(texture, nullptr);
  // Image files store the top row first, so loading must reverse the rows for the texture to keep
  // its bottom row at 0.
  EXPECT_EQ(texture->GetPixel(0, 0), kBlue);  // row 0 is the image's bottom row
  FullScreenQuad(texture);
  h.Step();
  EXPECT_EQ(h.PixelAt(50, 10), kRed);
  EXPECT_EQ(h.PixelAt(50, 90), kBlue);
}

TEST_F(RenderTest, NearerQuadCoversFartherWhateverTheCreationOrder) {
  for (bool nearFirst : {true, false}) {
    auto solid = [](Color32 c) {
      auto t = std::make_shared<Texture2D>(1, 1);
      t->SetPixel(0, 0, c);
      return t;
    };
    // Red is the near quad at z = 0 and blue the far one at z = 5 in both rounds; only the order
    // of creation changes. Drawing in creation order would show blue when the near quad comes
    // first.
    MeshRenderer* a = FullScreenQuad(solid(nearFirst ? kRed : kBlue), nearFirst ? 0.0f : 5.0f);
    MeshRenderer* b = FullScreenQuad(solid(nearFirst ? kBlue : kRed), nearFirst ? 5.0f : 0.0f);
    h.Step();
    EXPECT_EQ(h.PixelAt(50, 50), kRed) << "near quad created " << (nearFirst ? "first" : "second");
    Destroy(a->sceneObject());
    Destroy(b->sceneObject());
    // Runs a frame with both quads destroyed before the next pair is made.
    h.Step();
  }
}

TEST_F(RenderTest, MaterialsScaleOffsetTintAndBlendAsConfigured) {
  struct Case {
    const char* what;
    void (*setup)(Material&);
    Color32 expected;
  };
  // At scale 0.5 the quad shows half the texture each way, which is exactly one block, so the
  // centre pixel has a single right colour. The centre samples 0.25, 0.25 in the red block; an
  // offset of 0.5 in x moves it to 0.75, 0.25 in the green one. With both offsets it reads white,
  // and white times the blue tint is blue.
  const Case cases[] = {
      {"scale shows the lower-left texel", [](Material& m) { m.mainTextureScale = {0.5f, 0.5f}; }, kRed},
      {"offset moves right", [](Material& m) { m.mainTextureScale = {0.5f, 0.5f}, m.mainTextureOffset = {0.5f, 0}; },
       kGreen},
      {"tint multiplies", [](Material& m) { m.mainTextureScale = {0.5f, 0.5f}, m.mainTextureOffset = {0.5f, 0.5f},
                                             m.color = {0, 0, 1, 1}; }, kBlue},
      {"vertex colour only ignores the texture", [](Material& m) { m.blend = BlendMode::VertexColor; }, kGreen},
  };
  for (const auto& c : cases) {
    MeshRenderer* r = FullScreenQuad(Corners());
    // Green vertices are set for every case, though only the last one uses them. In the others
    // they must have no effect: red multiplied by green would come out black.
    r->mesh->colors.assign(4, Color{0, 1, 0, 1});
    c.setup(*r->material);
    h.Step();
    EXPECT_EQ(h.PixelAt(50, 50), c.expected) << c.what;
    Destroy(r->sceneObject());
  }
}

TEST_F(RenderTest, TransparentTexelsShowTheClearColourUnlessTheMaterialIsOpaque) {
  Camera::main()->backgroundColor = {0, 0, 1, 1};
  auto clear = std::make_shared<Texture2D>(1, 1);
  // Red with zero alpha: blended it leaves the clear colour as it was, while an opaque material
  // ignores the alpha and shows the red.
  clear->SetPixel(0, 0, {255, 0, 0, 0});
  MeshRenderer* r = FullScreenQuad(clear);
  r->material->blend = BlendMode::Alpha;
  h.Step();
  EXPECT_EQ(h.PixelAt(50, 50), kBlue);
  r->material->blend = BlendMode::Opaque;
  h.Step();
  EXPECT_EQ(h.PixelAt(50, 50).r, 255);
  // With the renderer off nothing covers the screen, so the clear colour returns and the red of
  // the last frame must be gone.
  r->SetEnabled(false);
  h.Step();
  EXPECT_EQ(h.PixelAt(50, 50), kBlue);
}

TEST_F(RenderTest, ScreenshotIsAPngOfThePresentedFrame) {
  FullScreenQuad(Corners());
  h.Step();
  const std::string path = (std::filesystem::path(h.dataDir()) / "shot.png").string();
  ASSERT_TRUE(h.Screenshot(path));
  auto shot = Texture2D::Load(path);
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 100);
  ASSERT_EQ(shot->height(), 100);
  EXPECT_EQ(shot->GetPixel(10, 99), h.PixelAt(10, 0));  // loaded images count rows from the bottom
  // Row 99 of the loaded picture is the top of the screen, so this is the blue upper left block;
  // row 0 below is the bottom, where the right side is green.
  EXPECT_EQ(shot->GetPixel(10, 99), kBlue);
  EXPECT_EQ(shot->GetPixel(90, 0), kGreen);
}

}  // namespace
}  // namespace qb::platform
