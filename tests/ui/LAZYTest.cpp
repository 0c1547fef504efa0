// LAZYTest.cpp -- the picture cache: every picture of its table loads from the built resources and is kept,
// and a missing picture gives null with one log line and is looked for again at the next read.
#include "ui/LAZY.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"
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

// Each property reads its own picture: a slot mixed up with its neighbour would show the wrong button.
TEST(LAZY, EveryPropertyReadsThePictureAtItsOwnPath) {
  Harness h;
  struct Case {
    const LAZY::Picture& (*read)();
    const char* path;
  };
  const Case cases[] = {
      {LAZY::button_circular_1, "Textures/uibuttons/20130208_directional_blank"},
      {LAZY::touchbar_4x1, "Textures/uibuttons/20131202_touchbox_256x64"},
      {LAZY::touchbar_8x1, "Textures/uibuttons/20131202_touchbox_512x64"},
      {LAZY::t2d_pure_arrow_up, "Textures/uibuttons/20131203_pure_arrow_up"},
      {LAZY::t2d_horizontal_analog, "Textures/uibuttons/20151126_outward_arrows"},
      {LAZY::t2d_vertical_analog, "Textures/uibuttons/20151122_diagonal_hashes"},
      {LAZY::t2d_analog_xy1, "Textures/uibuttons/20170609_analog_xy1"},
      {LAZY::t2d_rect_rounded25, "Textures/uibuttons/20140707_rect_rounded25"},
      {LAZY::t2d_white32x32, "Textures/white32x32"},
      {LAZY::t2d_facebook, "Textures/uibuttons/facebook_256"},
      {LAZY::t2d_twitter, "Textures/uibuttons/twitter_256"},
      {LAZY::t2d_gamecenter, "Textures/uibuttons/20160228_gamecenter"},
      {LAZY::t2d_locked, "Textures/uibuttons/locked"},
      {LAZY::t2d_smiley, "Textures/smiley"},
      {LAZY::t2d_newgame, "Textures/labels/new_cropped+3"},
      {LAZY::t2d_new_game_up, "Textures/labels/arrow_triple_64x64_up"},
      {LAZY::t2d_new_game_down, "Textures/labels/arrow_triple_64x64_down"},
      {LAZY::t2d_pause, "Textures/uibuttons/20140317_pause_icon"},
      {LAZY::t2d_toggle_size, "Textures/uibuttons/20171114_toggle_size"},
      {LAZY::t2d_play_button, "Textures/uibuttons/20171114_play_button"},
      {LAZY::t2d_camera_solid, "Textures/uibuttons/20150221_camera_gizmo_solid"},
      {LAZY::t2d_camera_x, "Textures/uibuttons/20150221_camera_gizmo_x"},
      {LAZY::t2d_splash_zelk_and_dog, "Textures/zelk_and_dog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const LAZY::Picture& picture = c.read();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name, c.path);
    EXPECT_EQ(picture, platform::Resources::LoadTexture(c.path));
  }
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
