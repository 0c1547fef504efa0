// SlidingMessageTest.cpp -- sliding messages on a 1280 x 720 screen (panel 504 wide from x 388): rows handed
// out in turn, the slide-in, still and slide-out phases frame by frame, what the GUI pass draws and where,
// and the game's "msg:", "msgy:", "err:" and "log:" commands and scene changes reaching them.
#include "ui/SlidingMessage.h"

#include <gtest/gtest.h>

#include "bridge/ProductConfiguration.h"
#include "bridge/dispatcher1.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "play/STATE.h"
#include "support/GuiQuery.h"
#include "support/Harness.h"
#include "ui/LAZY.h"

namespace qb {
namespace {

using platform::Color;
using platform::GuiItem;
using platform::GuiItemKind;
using testing::FindLabel;
using testing::Harness;

constexpr float kCentreX = 640;
constexpr float kRowY[] = {86.4f, 122.4f, 158.4f};  // 0.12, 0.17 and 0.22 of 720

// An eighth of a second is exact in binary, so phase ends fall on whole frames: 4 frames in, 8 still, 4 out.
class SlidingMessageTest : public ::testing::Test {
 protected:
  SlidingMessageTest() : h({.width = 1280, .height = 720, .fixedDt = 0.125f}) {}

  static size_t Live() { return platform::FindObjectsOfType<SlidingMessage>().size(); }
  std::optional<GuiItem> Backing() {
    for (const GuiItem& item : platform::Gui::LastPassItems())
      if (item.kind == GuiItemKind::Texture && item.texture == LAZY::t2d_white32x32()) return item;
    return std::nullopt;
  }
  static float CentreX(const GuiItem& item) { return item.rect.x + item.rect.width * 0.5f; }

  Harness h;
};

TEST_F(SlidingMessageTest, RowsAreHandedOutInTurnAndResetStartsOver) {
  SlidingMessage* a = SlidingMessage::Create("a");
  SlidingMessage* b = SlidingMessage::CreateGood("b");
  SlidingMessage* c = SlidingMessage::CreateWarning("c");
  SlidingMessage* d = SlidingMessage::CreateInfo("d");  // shares row 0 with a, which still shows
  EXPECT_EQ(a->slotNo, 0);
  EXPECT_EQ(b->slotNo, 1);
  EXPECT_EQ(c->slotNo, 2);
  EXPECT_EQ(d->slotNo, 0);
  EXPECT_EQ(a->sceneObject()->name, "SlidingMessage: 'a'");
  EXPECT_TRUE(a->sceneObject()->survivesSceneLoad());
  h.Step();
  for (const char* text : {"a", "b", "c", "d"}) ASSERT_TRUE(FindLabel(h, text)) << text;
  EXPECT_EQ(FindLabel(h, "a")->rect.y, kRowY[0]);
  EXPECT_EQ(FindLabel(h, "b")->rect.y, kRowY[1]);
  EXPECT_EQ(FindLabel(h, "c")->rect.y, kRowY[2]);
  EXPECT_EQ(FindLabel(h, "d")->rect.y, kRowY[0]);
  EXPECT_EQ(FindLabel(h, "b")->tint, (Color{0, 1, 0, 1}));
  EXPECT_EQ(FindLabel(h, "c")->tint, (Color{1, 235.0f / 255, 4.0f / 255, 1}));
  EXPECT_EQ(FindLabel(h, "d")->tint, (Color{0, 1, 1, 1}));

  SlidingMessage::Reset();
  h.Step();
  EXPECT_EQ(Live(), 0u);
  EXPECT_FALSE(FindLabel(h, "a"));
  EXPECT_EQ(SlidingMessage::Create("e")->slotNo, 0);
}

TEST_F(SlidingMessageTest, SlidesInStaysAndSlidesOutThenGoes) {
  SlidingMessage* m = SlidingMessage::Create("timing");
  EXPECT_EQ(m->dwellTimer, 1.0f);
  // x after each frame: in along 4 (0.5 - age)^2, still at 0, out along -4 age^2.
  const float expected[] = {0.5625f, 0.25f, 0.0625f, 0,  // in
                            0, 0, 0, 0, 0, 0, 0, 0,       // still for 1 s
                            -0.0625f, -0.25f, -0.5625f, -1};  // out
  for (float x : expected) {
    h.Step();
    ASSERT_EQ(Live(), 1u);
    EXPECT_FLOAT_EQ(m->x, x);
  }
  h.Step();  // the frame that finds the slide-out over destroys the message at its end
  EXPECT_EQ(Live(), 0u);
}

TEST_F(SlidingMessageTest, DwellTimeStretchesOnlyTheStillPhase) {
  SlidingMessage* m = SlidingMessage::Create("long");
  m->SetDwellTime(3);
  h.Step(4 + 24);
  EXPECT_EQ(m->x, 0);
  h.Step(4);
  ASSERT_EQ(Live(), 1u);
  EXPECT_FLOAT_EQ(m->x, -1);
  h.Step();
  EXPECT_EQ(Live(), 0u);
}

TEST_F(SlidingMessageTest, DrawsTheTextCentredOverATranslucentBox) {
  SlidingMessage* m = SlidingMessage::CreateBad("Out of fuel");
  ASSERT_GT(m->size.x, 0);
  ASSERT_GT(m->size.y, 0);
  h.Step();  // still sliding: a 0.5625 panel widths (283.5 px) right of its place
  std::optional<GuiItem> label = FindLabel(h, "Out of fuel");
  ASSERT_TRUE(label);
  EXPECT_NEAR(CentreX(*label), kCentreX + 283.5f, 0.01f);

  h.Step(3);  // in place
  label = FindLabel(h, "Out of fuel");
  std::optional<GuiItem> box = Backing();
  ASSERT_TRUE(label && box);
  EXPECT_NEAR(CentreX(*label), kCentreX, 0.01f);
  EXPECT_FLOAT_EQ(label->rect.y, kRowY[0]);  // hangs from the top of its row
  EXPECT_FLOAT_EQ(label->rect.width, m->size.x);
  EXPECT_FLOAT_EQ(label->rect.height, m->size.y);
  EXPECT_EQ(label->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(label->depth, 0);
  // The box: the text's rectangle widened by half the text height on each side, black at 0.3.
  EXPECT_NEAR(CentreX(*box), kCentreX, 0.01f);
  EXPECT_FLOAT_EQ(box->rect.y, label->rect.y);
  EXPECT_FLOAT_EQ(box->rect.width, m->size.x + m->size.y);
  EXPECT_FLOAT_EQ(box->rect.height, m->size.y);
  EXPECT_EQ(box->tint, (Color{0, 0, 0, 0.3f}));
  EXPECT_LT(box->drawIndex, label->drawIndex);
}

TEST_F(SlidingMessageTest, AskedRowCentresTheTextWhileItStillSlides) {
  SlidingMessage* m = SlidingMessage::Create("here");
  m->SetYPosition(300);
  h.Step();
  std::optional<GuiItem> label = FindLabel(h, "here");
  ASSERT_TRUE(label);
  EXPECT_NEAR(label->rect.y + label->rect.height * 0.5f, 300, 0.01f);
  EXPECT_NEAR(CentreX(*label), kCentreX + 283.5f, 0.01f);
}

TEST_F(SlidingMessageTest, GameCommandsRaiseMessagesWithTheirColoursAndRows) {
  auto game = std::make_shared<Zelk2DGame>(0);
  game->appsku = "glim";
  game->resolutions = {{160, 200}};
  dispatcher1::UseGamesForTests({game});
  STATE::SetPresentationVerticalLimits(600, 100);  // the picture spans screen rows 120 to 620
  platform::Log::Capture capture;  // the game's error and log texts are logged whether shown or not

  STATE::process_oneframe_results("msg:plain;err:hidden;log:quiet");
  h.Step();
  EXPECT_EQ(Live(), 1u);  // error and log texts show only when error display is on
  ASSERT_TRUE(FindLabel(h, "plain"));
  EXPECT_EQ(FindLabel(h, "plain")->tint, Color::White());

  ProductConfiguration::DisplayErrorMessages = true;
  STATE::process_oneframe_results("err:broken;log:noted;msgy:50;msg:placed");
  h.Step();
  ASSERT_TRUE(FindLabel(h, "broken") && FindLabel(h, "noted") && FindLabel(h, "placed"));
  EXPECT_EQ(FindLabel(h, "broken")->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(FindLabel(h, "noted")->tint, (Color{0, 1, 1, 1}));
  // Game row 50 of 200 is a quarter down the picture: screen row 120 + 125.
  const GuiItem placed = *FindLabel(h, "placed");
  EXPECT_NEAR(placed.rect.y + placed.rect.height * 0.5f, 245, 0.01f);
  EXPECT_TRUE(capture.Contains("err:hidden"));
}

TEST_F(SlidingMessageTest, SurvivesASceneLoadButNotAGotoScene) {
  platform::SceneRegistry::Register("sliding_message_other", [] {});
  SlidingMessage::Create("one");
  SlidingMessage::Create("two");
  h.LoadScene("sliding_message_other");
  EXPECT_EQ(Live(), 2u);
  STATE::GotoScene("sliding_message_other");
  h.Step(2);
  EXPECT_EQ(Live(), 0u);
  EXPECT_EQ(SlidingMessage::slotSequencer(), 0);
}

}  // namespace
}  // namespace qb
