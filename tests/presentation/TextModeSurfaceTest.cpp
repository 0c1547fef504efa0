// TextModeSurfaceTest.cpp -- the text-mode surface: which frames count as text, the hand-over from the tiled
// surface in and out of play, cell colours, glyph texture coordinates, grid positions, short frames, the
// real game library's text frames and the pixels they make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/dispatcher1.h"
#include "platform/io/NativeLibrary.h"
#include "platform/io/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "presentation/PresentationSurface1.h"
#include "presentation/TextModeSurface.h"
#include "support/Harness.h"

namespace qb {
namespace {

using platform::Color;
using platform::Color32;
using platform::Vector2;
using platform::Vector3;

constexpr char kHeader[] = "TextModeSurfaceAhead:";
constexpr float kEps = 1e-4f;

// A text frame of size bytes (at least the header): cell k holds code k % 256 and attribute 0x1E.
std::vector<uint8_t> TextFrame(size_t size = 4022) {
  std::vector<uint8_t> f(size, 0);
  std::memcpy(f.data(), kHeader, std::min<size_t>(21, size));
  for (size_t i = 22; i < size; ++i) f[i] = (i - 22) % 2 == 0 ? static_cast<uint8_t>(((i - 22) / 2) % 256) : 0x1E;
  return f;
}

class TextMode : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SceneRegistry::Register("blank", [] {});
    h.LoadScene("blank");
  }
  static Color32 TilePixel(const PresentationSurface1& s, int row, int col) {
    return s.t2d_mains256[0]->data()[row * 256 + col];
  }
  testing::Harness h{{.width = 100, .height = 100}};
  bool playing = true;  // whether a game is being played, as the play scene tells the surface
};

TEST_F(TextMode, OnlyAFrameStartingWithTheWholeHeaderIsText) {
  auto* s = PresentationSurface1::Create(160, 160);
  for (size_t wrong : {size_t{0}, size_t{10}, size_t{20}}) {
    auto frame = TextFrame(160 * 160);
    frame[wrong] ^= 0x20;  // one byte differs, the cells are still valid text data
    s->Present(frame, playing);
    EXPECT_EQ(TextModeSurface::Live(), nullptr) << wrong;
    EXPECT_EQ(TilePixel(*s, 0, wrong), dpe_palette::color_data[frame[wrong]]) << "drawn as pixels";
  }
  s->t2d_mains256[0]->data()[0] = {1, 2, 3, 255};
  s->Present(TextFrame(160 * 160), playing);
  ASSERT_NE(TextModeSurface::Live(), nullptr);
  EXPECT_EQ(TilePixel(*s, 0, 0), (Color32{1, 2, 3, 255})) << "a text frame in play never reaches the tiles";
}

TEST_F(TextMode, InPlayTextHidesTheTilesAndOutOfPlayTheFrameIsDrawnAsPixels) {
  auto* s = PresentationSurface1::Create(160, 160);
  auto* tile = s->go_quads256[0]->GetComponent<platform::MeshRenderer>();
  s->Present(TextFrame(), playing);
  TextModeSurface* text = TextModeSurface::Live();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->sceneObject()->name, "TextModeSurface.Create();");
  EXPECT_EQ(text->transform().parent(), &s->transform());
  EXPECT_FALSE(tile->enabled());
  EXPECT_TRUE(text->foreground_mf->renderer->enabled() && text->background_mf->renderer->enabled());
  EXPECT_EQ(text->tmsi->data[2 * 7], 7);

  // A pixel frame during play fills the tiles but leaves the renderers as the last text frame left them.
  s->Present(std::vector<uint8_t>(160 * 160, 9), playing);
  EXPECT_EQ(TilePixel(*s, 5, 5), dpe_palette::color_data[9]);
  EXPECT_FALSE(tile->enabled());
  EXPECT_TRUE(text->foreground_mf->renderer->enabled());

  playing = false;
  s->Present(TextFrame(160 * 160), playing);
  EXPECT_EQ(TextModeSurface::Live(), text) << "kept and reused";
  EXPECT_TRUE(tile->enabled());
  EXPECT_FALSE(text->foreground_mf->renderer->enabled() || text->background_mf->renderer->enabled());
  EXPECT_EQ(TilePixel(*s, 0, 0), dpe_palette::color_data['T']) << "the header too is drawn as pixels";
}

// A round that ends on a picture page (no more text frames) must show that page, not its last text screen.
TEST_F(TextMode, APictureFrameAfterPlayBringsTheTilesBack) {
  auto* s = PresentationSurface1::Create(160, 160);
  auto* tile = s->go_quads256[0]->GetComponent<platform::MeshRenderer>();
  s->Present(TextFrame(), playing);
  TextModeSurface* text = TextModeSurface::Live();
  ASSERT_NE(text, nullptr);
  playing = false;
  s->Present(std::vector<uint8_t>(160 * 160, 9), playing);
  EXPECT_TRUE(tile->enabled());
  EXPECT_FALSE(text->foreground_mf->renderer->enabled() || text->background_mf->renderer->enabled());
  EXPECT_EQ(TilePixel(*s, 5, 5), dpe_palette::color_data[9]);
}

TEST_F(TextMode, TheTextSurfaceEndsWithItsSceneAndTheNextTextFrameMakesANewOne) {
  auto* s = PresentationSurface1::Create(160, 160);
  s->Present(TextFrame(), playing);
  ASSERT_NE(TextModeSurface::Live(), nullptr);
  h.LoadScene("blank");
  EXPECT_EQ(TextModeSurface::Live(), nullptr);
  s = PresentationSurface1::Create(256, 192);
  s->Present(TextFrame(), playing);
  ASSERT_NE(TextModeSurface::Live(), nullptr);
  EXPECT_NEAR(TextModeSurface::Live()->tmsi->width, 13.3333f, 1e-3);
}

TEST_F(TextMode, CellColoursComeFromTheAttributesNibbles) {
  struct Case {
    uint8_t attribute;
    Color glyph, cell;
  };
  const Case cases[] = {
      {0x1E, {1, 1, 0, 1}, {0, 0, 0.6f, 1}},
      {0xF0, {0, 0, 0, 1}, {1, 1, 1, 1}},
      {0x6D, {1, 0, 1, 1}, {0.6f, 0.6f, 0, 1}},  // 13 magenta on 6 dark yellow
      {0x9C, {1, 0.3f, 0.3f, 1}, {0.3f, 0.3f, 1, 1}},
  };
  auto* text = TextModeSurface::Create(std::make_shared<TextModeSurfaceInfo>());
  for (size_t i = 0; i < std::size(cases); ++i) text->tmsi->data[2 * (100 * i + 3) + 1] = cases[i].attribute;
  text->Refresh();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const size_t k = 100 * i + 3;
    for (size_t v = 4 * k; v < 4 * k + 4; ++v) {
      EXPECT_EQ(text->foreground_mf->mesh->colors[v], cases[i].glyph) << int(cases[i].attribute);
      EXPECT_EQ(text->background_mf->mesh->colors[v], cases[i].cell) << int(cases[i].attribute);
    }
  }
  EXPECT_EQ(text->foreground_mf->mesh->colors[0], (Color{0, 0, 0, 1})) << "attribute 0";
}

TEST_F(TextMode, OnlyAChangedScreenIsBakedAgainAndOnlyTheLayersItChanged) {
  auto* text = TextModeSurface::Create(std::make_shared<TextModeSurfaceInfo>());
  text->Refresh();
  h.Step();
  auto stamp = [](const GridMesh* layer) { return layer->renderer->material->mainTexture->changeStamp(); };
  const uint64_t glyphs = stamp(text->foreground_mf), cells = stamp(text->background_mf);

  text->Refresh();  // the same screen
  h.Step();
  EXPECT_EQ(stamp(text->foreground_mf), glyphs);
  EXPECT_EQ(stamp(text->background_mf), cells);

  text->tmsi->data[2 * 5] = 'A';  // a new character in cell 5, its colours as they were
  text->Refresh();
  EXPECT_NE(stamp(text->foreground_mf), glyphs);
  EXPECT_EQ(stamp(text->background_mf), cells);
  EXPECT_NE(text->foreground_mf->mesh->uv[4 * 5 + 2], text->foreground_mf->mesh->uv[4 * 6 + 2]);

  // A hidden layer keeps its marks: the change shows with the first frame after the layer is shown again.
  text->SetVisible(false);
  text->tmsi->data[2 * 9 + 1] = 0x4E;  // cell 9 on red
  text->Refresh();
  const uint64_t hidden = stamp(text->background_mf);
  h.Step();
  EXPECT_EQ(stamp(text->background_mf), hidden);
  text->SetVisible(true);
  h.Step();
  EXPECT_NE(stamp(text->background_mf), hidden) << "the frame bakes what was marked while hidden";
  const uint64_t shown = stamp(text->background_mf);
  h.Step();
  EXPECT_EQ(stamp(text->background_mf), shown) << "the bake cleared the marks";
}

TEST_F(TextMode, GlyphCoordinatesFrameEachCharactersBoxInTheAtlas) {
  struct Case {
    uint8_t code;
    int left, top;  // the glyph box's top-left corner in atlas pixels from the image's top-left
  };
  auto* text = TextModeSurface::Create(std::make_shared<TextModeSurfaceInfo>());
  const Case cases[] = {{0, 10, 10}, {25, 20, 28}, {255, 160, 190}, {23, 240, 10}};
  for (size_t i = 0; i < std::size(cases); ++i) text->tmsi->data[2 * (7 * i)] = cases[i].code;
  text->Refresh();
  const auto& uv = text->foreground_mf->mesh->uv;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const size_t k = 7 * i;
    const float l = cases[i].left / 256.0f, r = (cases[i].left + 8) / 256.0f;
    const float t = (256 - cases[i].top) / 256.0f, b = (256 - cases[i].top - 16) / 256.0f;  // v counts from the bottom
    const Vector2 expected[4] = {{l, t}, {r, t}, {l, b}, {r, b}};  // top-left, top-right, bottom-left, bottom-right
    for (size_t c = 0; c < 4; ++c) {
      EXPECT_NEAR(uv[4 * k + c].x, expected[c].x, kEps) << int(cases[i].code) << " corner " << c;
      EXPECT_NEAR(uv[4 * k + c].y, expected[c].y, kEps) << int(cases[i].code) << " corner " << c;
    }
  }
  EXPECT_EQ(text->foreground_mf->material, platform::Material::Load("TextMode/foreground_mtl")) << "shared, as loaded";
  EXPECT_EQ(text->background_mf->material, platform::Material::Load("TextMode/background_mtl"));
}

TEST_F(TextMode, TheGridCoversAFourByThreeAreaAsWideAsThePlane) {
  struct Case {
    int w, h;
    float width, height;
  };
  for (const Case c : {Case{256, 192, 13.33333f, 10}, Case{160, 100, 16, 12}}) {
    auto* s = PresentationSurface1::Create(c.w, c.h);
    s->Present(TextFrame(), playing);
    TextModeSurface* text = TextModeSurface::Live();
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->tmsi->width, c.width, 1e-3) << c.w;
    EXPECT_NEAR(text->tmsi->height, c.height, 1e-3) << c.w;
    const float W = c.width, H = c.height;
    const auto& v = text->foreground_mf->mesh->vertices;
    ASSERT_EQ(v.size(), 8000u);
    const auto near = [&](Vector3 a, float x, float y, const char* what) {
      EXPECT_NEAR(a.x, x, 1e-3) << c.w << " " << what;
      EXPECT_NEAR(a.y, y, 1e-3) << c.w << " " << what;
      EXPECT_EQ(a.z, 0) << c.w << " " << what;
    };
    near(v[0], -W / 2, H / 2, "top-left of cell 0");
    near(v[3], -W / 2 + W / 80, H / 2 - H / 25, "bottom-right of cell 0");
    near(v[4 * 81 + 1], -W / 2 + 2 * W / 80, H / 2 - H / 25, "top-right of cell 81");
    near(v[4 * 81 + 2], -W / 2 + W / 80, H / 2 - 2 * H / 25, "bottom-left of cell 81");
    near(v[7999], W / 2, -H / 2, "bottom-right of cell 1999");
    const auto& tris = text->foreground_mf->mesh->triangles;
    EXPECT_EQ(std::vector<int>(tris.begin() + 6 * 81, tris.begin() + 6 * 82),
              (std::vector<int>{324, 325, 326, 326, 325, 327}));
    EXPECT_EQ(text->background_mf->mesh->vertices, v);
    EXPECT_EQ(text->background_mf->transform().localPosition.z, 1) << "cell colours behind the glyphs";
    EXPECT_EQ(text->foreground_mf->transform().localPosition.z, 0);
    h.LoadScene("blank");
  }
}

TEST_F(TextMode, ShortFramesFillWhatTheyHoldAndBytesPastTheCellsAreIgnored) {
  struct Case {
    size_t size;
    size_t cellBytes;  // copied from the frame; the rest read as zero
  };
  // Exactly sized buffers: under the sanitizers any read past the end fails the test.
  const Case cases[] = {{21, 0}, {22, 0}, {23, 1}, {22 + 101, 101}, {4021, 3999}, {4022, 4000}, {6000, 4000}};
  auto* s = PresentationSurface1::Create(160, 160);
  for (const Case& c : cases) {
    auto frame = TextFrame(c.size);
    for (size_t i = 4022; i < frame.size(); ++i) frame[i] = 0xFF;
    s->Present(frame, playing);
    TextModeSurface* text = TextModeSurface::Live();
    ASSERT_NE(text, nullptr) << c.size;
    const auto& data = text->tmsi->data;
    ASSERT_EQ(data.size(), 4000u);
    for (size_t i = 0; i < data.size(); ++i) {
      const uint8_t expected = i < c.cellBytes ? frame[22 + i] : 0;
      if (data[i] != expected) {
        ADD_FAILURE() << "size " << c.size << " byte " << i << ": " << int(data[i]) << " != " << int(expected);
        break;
      }
    }
  }
}

// 800 × 600 pixels over a 256 × 192 surface: 60 pixels a unit, each cell 10 × 24 pixels.
TEST(TextModePixels, CellsShowTheirColoursWhereTheGridPutsThem) {
  testing::Harness h{{.width = 800, .height = 600}};
  platform::SceneRegistry::Register("blank", [] {});
  h.LoadScene("blank");
  const bool playing = true;
  auto atlas = platform::Resources::LoadTexture("TextMode/font_cp437");
  ASSERT_NE(atlas, nullptr);
  // The full block (219) must be solid in the atlas at its box's centre: (10 + 10 × 3 + 4, 10 + 18 × 9 + 8).
  ASSERT_GT(atlas->GetPixel(44, 255 - 180).a, 200);

  auto frame = TextFrame();
  std::fill(frame.begin() + 22, frame.end(), 0);
  auto cell = [&](int row, int col, uint8_t code, uint8_t attribute) {
    frame[22 + 2 * (row * 80 + col)] = code;
    frame[22 + 2 * (row * 80 + col) + 1] = attribute;
  };
  cell(0, 0, ' ', 0x10);     // blue cell, no glyph
  cell(24, 79, ' ', 0x40);   // red cell in the bottom-right corner
  cell(12, 40, 219, 0x0E);   // a yellow block on black
  auto* s = PresentationSurface1::Create(256, 192);
  s->Present(frame, playing);
  h.Step();
  EXPECT_EQ(h.PixelAt(5, 12), (Color32{0, 0, 153, 255}));
  EXPECT_EQ(h.PixelAt(795, 590), (Color32{153, 0, 0, 255}));
  EXPECT_EQ(h.PixelAt(405, 300), (Color32{255, 255, 0, 255}));
  EXPECT_EQ(h.PixelAt(415, 300), (Color32{0, 0, 0, 255}));  // the next cell, black on black

  // Only one cell's background changes: that cell is redrawn, the others stay.
  cell(0, 0, ' ', 0x20);
  s->Present(frame, playing);
  h.Step();
  EXPECT_EQ(h.PixelAt(5, 12), (Color32{0, 153, 0, 255}));
  EXPECT_EQ(h.PixelAt(795, 590), (Color32{153, 0, 0, 255}));
  EXPECT_EQ(h.PixelAt(405, 300), (Color32{255, 255, 0, 255}));
}

// qdx is the library's text-mode game: its title page is pixels, and once a key starts a round its frames are
// text frames with something on them.
TEST(TextModeRealLibrary, QdxRoundsReachTheTextSurfaceAndNotTheTiles) {
  testing::Harness h;
  platform::SceneRegistry::Register("blank", [] {});
  h.LoadScene("blank");
  ASSERT_TRUE(platform::NativeLibrary::LoadFrom(QB_DOZADUD_PATH)) << platform::NativeLibrary::Error();
  const auto& games = dispatcher1::AllEnabledGames();
  int index = -1;
  for (size_t i = 0; i < games.size(); ++i)
    if (games[i]->appsku == "qdx") index = static_cast<int>(i);
  ASSERT_GE(index, 0);
  dispatcher1::set_currentgameindex(index);
  Zelk2DGame* qdx = dispatcher1::currentgame();
  ASSERT_TRUE(qdx->usesTextMode());
  dispatcher1::entrypoint1(D1OP1::SETGAMENO, qdx->gameno());
  dispatcher1::entrypoint1(D1OP1::SETRESOLUTION, qdx->whichResolution());
  dispatcher1::entrypoint1(D1OP1::RESET, 1);
  dispatcher1::entrypoint1(D1OP1::GAIN, 0);
  const Vector2 res = dispatcher1::currentgameresolution();
  auto* s = PresentationSurface1::Create(static_cast<int>(res.x), static_cast<int>(res.y));
  const bool playing = true;
  for (int i = 0; i < 300 && !TextModeSurface::Live(); ++i) {
    dispatcher1::entrypoint1(D1OP1::HARDKEYS, i % 2 ? HARDKEY::FIRE1 : 0);
    dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
    s->PresentGameFrame(playing);
  }
  TextModeSurface* text = TextModeSurface::Live();
  ASSERT_NE(text, nullptr) << "no text frame in 300 steps";
  EXPECT_NEAR(text->tmsi->width, 12.5f, kEps);
  int written = 0;
  for (size_t k = 0; k < 2000; ++k) written += text->tmsi->data[2 * k] != 0 && text->tmsi->data[2 * k] != ' ';
  EXPECT_GT(written, 20) << "the screen has text on it";
  EXPECT_FALSE(s->go_quads256[0]->GetComponent<platform::MeshRenderer>()->enabled());

  s->t2d_mains256[0]->data()[0] = {1, 2, 3, 255};
  dispatcher1::entrypoint1(D1OP1::ONEFRAME, 0);
  s->PresentGameFrame(playing);
  EXPECT_EQ(s->t2d_mains256[0]->data()[0], (Color32{1, 2, 3, 255}));
}

}  // namespace
}  // namespace qb
