// OverlaysTest.cpp -- the three overlays: the game's pictures and glyphs (size, order, missing pictures, one
// list per scene), the attention burst closing in on its target and going, and the version label with the
// build stamp; and the controller glyphs' squares.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "input/CTRLR.h"
#include "platform/device/Device.h"
#include "platform/gui/Gui.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "ui/AttentionGetter.h"
#include "ui/BuildDate.h"
#include "ui/DrawTextures.h"
#include "ui/LAZY.h"

namespace qb {
namespace {

using platform::GuiItem;
using platform::GuiItemKind;
using testing::Harness;

std::vector<GuiItem> TexturesNamed(const std::string& prefix) {
  std::vector<GuiItem> found;
  for (const GuiItem& item : platform::Gui::LastPassItems())
    if (item.kind == GuiItemKind::Texture && item.texture && item.texture->name.starts_with(prefix))
      found.push_back(item);
  return found;
}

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
  EXPECT_FLOAT_EQ(drawn[0].rect.x, 73);
  EXPECT_FLOAT_EQ(drawn[0].rect.y, 173);
  EXPECT_FLOAT_EQ(drawn[0].rect.width, 54);
  EXPECT_NEAR(drawn[1].rect.width, 54 * 1.6f, 1e-3);
  EXPECT_LT(drawn[0].drawIndex, drawn[1].drawIndex);  // later entries draw over earlier ones
  EXPECT_EQ(drawn[0].depth, -75);
}

TEST(DrawTextures, EntriesStayUntilClearedAndANewSceneStartsWithAnEmptyList) {
  Harness h;
  platform::SceneRegistry::Register("overlay-next", [] {});
  DrawTextures::Instance()->DrawTexture({10, 10}, "smiley", 1);
  h.Step(3);
  EXPECT_EQ(TexturesNamed("Textures/smiley").size(), 1u);
  DrawTextures::Instance()->Clear();
  h.Step();
  EXPECT_TRUE(TexturesNamed("Textures/smiley").empty());
  DrawTextures::Instance()->DrawTexture({10, 10}, "smiley", 1);
  h.LoadScene("overlay-next");
  EXPECT_TRUE(DrawTextures::Instance()->GraphicEntryList().empty());
  EXPECT_EQ(platform::FindObjectsOfType<DrawTextures>().size(), 1u);
}

TEST(AttentionGetter, ThirtySmileysCloseInOnTheTargetAndGoBeforeArriving) {
  Harness h({.fixedDt = 0.1f});
  platform::Random::InitState(7);
  const platform::Vector3 target{640, 500, 0};
  AttentionGetter::Create(target, 30);
  h.Step();
  auto distance = [&] {
    float sum = 0;
    for (const GuiItem& item : TexturesNamed("Textures/smiley")) {
      const float dx = item.rect.x + item.rect.width / 2 - target.x, dy = item.rect.y + item.rect.height / 2 - target.y;
      sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum;
  };
  ASSERT_EQ(TexturesNamed("Textures/smiley").size(), 30u);
  float last = distance();
  EXPECT_GT(last, 30 * 20.0f);  // spread over the panel at first
  int frames = 1;
  while (platform::FindObjectOfType<AttentionGetter>() && frames < 20) {
    h.Step();
    ++frames;
    if (TexturesNamed("Textures/smiley").empty()) break;
    const float now = distance();
    EXPECT_LT(now, last);
    EXPECT_GT(now, 0.5f);  // never quite on the target
    last = now;
  }
  h.Step();
  EXPECT_EQ(platform::FindObjectOfType<AttentionGetter>(), nullptr);
  EXPECT_LE(frames, 9);  // 0.6 s at 0.1 s a frame, plus the first frame
  AttentionGetter::Create(target, 0);
  h.Step();
  EXPECT_TRUE(TexturesNamed("Textures/smiley").empty());
}

TEST(BuildDate, TheStampIsADateAndA24HourTimeAndTheLabelNamesEveryVersion) {
  std::cmatch m;
  ASSERT_TRUE(std::regex_match(BuildDate::s_BuildDate, m, std::regex(R"((\d{4})(\d{2})(\d{2})-(\d{2})(\d{2}))")))
      << BuildDate::s_BuildDate;
  EXPECT_GE(std::stoi(m[1]), 2024);
  EXPECT_TRUE(std::stoi(m[2]) >= 1 && std::stoi(m[2]) <= 12);
  EXPECT_TRUE(std::stoi(m[3]) >= 1 && std::stoi(m[3]) <= 31);
  EXPECT_LT(std::stoi(m[4]), 24);
  EXPECT_LT(std::stoi(m[5]), 60);

  Harness h;
  BuildDate::libraryVersion = [] { return std::string("dozadud 9.9"); };
  BuildDate::AddIfNotPresent();
  BuildDate::AddIfNotPresent();
  h.Step();
  EXPECT_EQ(platform::FindObjectsOfType<BuildDate>().size(), 1u);
  const std::string text = "V: " + platform::Device::appVersion() + ", Ondo:" + platform::Device::engineVersion() +
                           "\nShell: " + BuildDate::s_BuildDate + "\nLib.: dozadud 9.9";
  const auto label = testing::FindLabel(h, text);
  ASSERT_TRUE(label);
  EXPECT_FLOAT_EQ(label->rect.x, 12.8f);
  EXPECT_FLOAT_EQ(label->rect.y, 0.92f * 720);
  BuildDate::DestroyIfPresent();
  h.Step(2);
  EXPECT_FALSE(testing::FindLabel(h, text));
}

TEST(CTRLR, GlyphsAreSquaresOnTheirPointAndTheCombinedOnesAreLarger) {
  Harness h({.width = 1920, .height = 1080});
  const platform::Rect a = CTRLR::GetRect({100, 100}, CTRLR::A);
  const platform::Rect lr = CTRLR::GetRect({100, 100}, CTRLR::LEFTRIGHT);
  EXPECT_FLOAT_EQ(a.width, 54);
  EXPECT_FLOAT_EQ(a.height, 54);
  EXPECT_FLOAT_EQ(a.x, 73);
  EXPECT_FLOAT_EQ(lr.width, a.width * 1.6f);
  EXPECT_FLOAT_EQ(lr.x + lr.width / 2, 100);
  for (int glyph = 0; glyph < CTRLR::kGlyphCount; ++glyph) EXPECT_NE(CTRLR::GetTexture(glyph), nullptr) << glyph;
  EXPECT_EQ(CTRLR::GetTexture(CTRLR::kGlyphCount), nullptr);
  EXPECT_EQ(CTRLR::GetTexture(CTRLR::B), CTRLR::GetTexture(CTRLR::B));  // loaded once
}

}  // namespace
}  // namespace qb
