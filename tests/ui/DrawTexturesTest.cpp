// DrawTexturesTest.cpp -- the game's pictures and glyphs overlay: size, order, missing pictures, one list per scene.
#include "ui/DrawTextures.h"

#include <gtest/gtest.h>

#include "input/CTRLR.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"

namespace qb {
namespace {

using testing::TexturesNamed;
using testing::Harness;

// Queues pictures on the overlay and inspects what the next frame draws. Entries are centred on
// their point, drawn in the order they were added, and kept from frame to frame until Clear or a
// scene change empties the list.
TEST(DrawTextures, OnAPortraitPhoneAnEntryIsA54PixelSquareAroundItsPointAndMissingPicturesAreSkipped) {
  Harness h({.width = 1080, .height = 1920, .device = "touch"});
  DrawTextures* overlay = DrawTextures::Instance();
  overlay->DrawTexture({100, 200}, "controller/controller_button_a", 1);
  overlay->DrawTexture({300, 400}, "no/such/picture", 1);
  overlay->DrawTexture({500, 600}, "controller/controller_combo_dpad", CTRLR::LARGER);
  h.Step();
  const auto drawn = TexturesNamed("Textures/controller/");
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].texture->name, "Textures/controller/controller_button_a");
  // The point is the centre: 100 - 54 / 2 = 73, and 200 - 27 = 173.
  EXPECT_FLOAT_EQ(drawn[0].rect.x, 73);
  EXPECT_FLOAT_EQ(drawn[0].rect.y, 173);
  EXPECT_FLOAT_EQ(drawn[0].rect.width, 54);
  // The LARGER scale multiplies the side by 1.6, giving 86.4 px.
  EXPECT_NEAR(drawn[1].rect.width, 54 * 1.6f, 1e-3);
  EXPECT_LT(drawn[0].drawIndex, drawn[1].drawIndex);  // later entries draw over earlier ones
  EXPECT_EQ(drawn[0].depth, -75);
}

TEST(DrawTextures, EntriesStayUntilClearedAndANewSceneStartsWithAnEmptyList) {
  Harness h;
  platform::SceneRegistry::Register("overlay-next", [] {});
  DrawTextures::Instance()->DrawTexture({10, 10}, "smiley", 1);
  // Three frames with one entry must still show one picture: drawing neither uses the entry up nor
  // repeats it.
  h.Step(3);
  EXPECT_EQ(TexturesNamed("Textures/smiley").size(), 1u);
  DrawTextures::Instance()->Clear();
  h.Step();
  EXPECT_TRUE(TexturesNamed("Textures/smiley").empty());
  // Left in the list on purpose, so that the empty list after the load shows the scene change
  // dropped it.
  DrawTextures::Instance()->DrawTexture({10, 10}, "smiley", 1);
  h.LoadScene("overlay-next");
  EXPECT_TRUE(DrawTextures::Instance()->GraphicEntryList().empty());
  EXPECT_EQ(platform::FindObjectsOfType<DrawTextures>().size(), 1u);
}

}  // namespace
}  // namespace qb
