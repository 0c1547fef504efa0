// ResourcesTest.cpp -- resource lookup by path with default extensions, caching, refusal of escaping paths,
// and material text resources.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "support/Harness.h"

namespace qb::platform {
namespace {

namespace fs = std::filesystem;

// Builds a small resource folder on disk and checks what lookups under it return and what they
// log. SetUp runs before each test and writes the files first, then makes their folder the root,
// so paths in the tests are relative to it. The log tests start a capture before the lookups whose
// messages they count. Equal pointers from repeated loads show that textures and materials are
// shared and not read anew.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(h.dataDir()) / "res";
    Write("Text/hello.txt", "hi there");
    // The comment line and shininess are there on purpose: the first must be passed over, the
    // second is a key the loader cannot use and must report.
    Write("Materials/Red.txt", "# a red opaque picture\nblend = opaque\ntexture = Textures/dot\ncolor = 1, 0, 0\n"
                               "texture_scale = 0.5, 0.25\nshininess = 3\n");
    fs::create_directories(root / "Textures");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, (root / "Textures/dot.png").c_str());
    SDL_FreeSurface(s);
    // Lands beside the root, not in it. The file really exists, so an empty read of "../outside"
    // shows the path was refused, not merely not found. The earlier writes have already created
    // the folder that ".." steps out of.
    Write("../outside.txt", "secret");
    Resources::SetRoot(root.string());
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(root / rel) << text;
  }
  testing::Harness h{{.width = 32, .height = 32}};
  fs::path root;
};

TEST_F(ResourcesTest, TextAndTexturesResolveWithoutExtensionsAndAreCached) {
  EXPECT_EQ(Resources::ReadText("Text/hello"), "hi there");
  EXPECT_EQ(Resources::ReadText("Text/hello.txt"), "hi there");
  auto dot = Resources::LoadTexture("Textures/dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width(), 3);
  EXPECT_EQ(Resources::LoadTexture("Textures/dot"), dot);  // the same shared texture
  EXPECT_EQ(Resources::List("Textures"), (std::vector<std::string>{"dot.png"}));
}

TEST_F(ResourcesTest, MissingOrEscapingPathsLogOnceAndReturnEmpty) {
  Log::Capture capture;
  EXPECT_EQ(Resources::ReadText("Text/missing"), "");
  EXPECT_EQ(Resources::ReadText("../outside"), "");
  EXPECT_EQ(Resources::ReadText("/etc/hostname"), "");
  EXPECT_EQ(Resources::LoadTexture("Textures/none"), nullptr);
  EXPECT_EQ(Resources::LoadTexture("Textures/none"), nullptr);
  // One message for each of the three failed reads above.
  EXPECT_EQ(capture.Count("RESOURCES: text resource"), 3);
  EXPECT_EQ(capture.Count("RESOURCES: texture 'Textures/none' not found"), 1);
}

TEST_F(ResourcesTest, MaterialResourceSetsEveryKeyAndSkipsBadLines) {
  Log::Capture capture;
  auto m = Material::Load("Materials/Red");
  EXPECT_EQ(m->blend, BlendMode::Opaque);
  // The file gives three numbers; alpha comes out as 1.
  EXPECT_EQ(m->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(m->mainTextureScale, (Vector2{0.5f, 0.25f}));
  ASSERT_NE(m->mainTexture, nullptr);
  EXPECT_EQ(m->mainTexture, Resources::LoadTexture("Textures/dot"));
  EXPECT_TRUE(capture.Contains("MATERIAL: 'Materials/Red': cannot use line 'shininess = 3'"));
  EXPECT_EQ(Material::Load("Materials/Red"), m);  // shared as loaded
  // The loaded material is shared, so a caller who wants another colour clones it; the change must
  // not reach the original.
  auto copy = m->Clone();
  copy->color = Color::White();
  EXPECT_EQ(m->color, (Color{1, 0, 0, 1}));
}

TEST_F(ResourcesTest, MissingMaterialIsTheDefaultAndLogsOnce) {
  Log::Capture capture;
  auto a = Material::Load("Materials/Nope");
  auto b = Material::Load("Materials/Nope");
  EXPECT_EQ(a->blend, BlendMode::Alpha);
  EXPECT_EQ(a->mainTexture, nullptr);
  EXPECT_EQ(capture.Count("MATERIAL: 'Materials/Nope' not found"), 1);
}

}  // namespace
}  // namespace qb::platform
