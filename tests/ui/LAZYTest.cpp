// LAZYTest.cpp -- the picture cache: every picture of its table loads from the built resources and is kept,
// and a missing picture gives null with one log line and is looked for again at the next read.
#include "ui/LAZY.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Texture2D.h"
#include "support/Harness.h"

namespace qb {
namespace {

namespace fs = std::filesystem;
using testing::Harness;

TEST(LAZY, EveryPictureOfTheTableLoadsAndIsKept) {
  Harness h;
  for (const LAZY::Entry& e : LAZY::Table())
    EXPECT_TRUE(platform::Resources::LoadTexture(std::string(e.path))) << e.property << " at " << e.path;
  const LAZY::Picture first = LAZY::t2d_white32x32();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width(), 32);
  EXPECT_EQ(first->height(), 32);
  EXPECT_EQ(LAZY::t2d_white32x32(), first);
  EXPECT_EQ(LAZY::t2d_smiley()->name, "Textures/smiley");
  EXPECT_EQ(LAZY::t2d_splash_zelk_and_dog()->name, "Textures/zelk_and_dog");
  EXPECT_EQ(LAZY::t2d_newgame()->name, "Textures/labels/new_cropped+3");
  EXPECT_EQ(LAZY::button_circular_1()->name, "Textures/uibuttons/20130208_directional_blank");
}

TEST(LAZY, MissingPictureGivesNullOnceLoggedAndIsLookedForAgain) {
  const fs::path root = fs::temp_directory_path() / ("qb_lazy_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Textures");
  const fs::path built = fs::path(QB_TEST_RESOURCES_DIR) / "Textures";
  fs::copy_file(built / "white32x32.png", root / "Textures" / "white32x32.png");
  Harness h({.resourcesRoot = root.string()});

  platform::Log::Capture capture;
  EXPECT_FALSE(LAZY::t2d_smiley());
  EXPECT_FALSE(LAZY::t2d_smiley());
  EXPECT_EQ(capture.Count("Textures/smiley"), 1);
  EXPECT_TRUE(LAZY::t2d_white32x32());  // one missing picture does not spoil the others

  // The picture arrives and the loader forgets its miss: the next read finds it.
  fs::copy_file(built / "smiley.png", root / "Textures" / "smiley.png");
  platform::Resources::SetRoot(root.string());
  EXPECT_TRUE(LAZY::t2d_smiley());
  fs::remove_all(root);
}

}  // namespace
}  // namespace qb
