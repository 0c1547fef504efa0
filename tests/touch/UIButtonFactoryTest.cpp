// UIButtonFactoryTest.cpp -- making layouts: one set of controls at a time, labels that survive layout
// changes, the game's own labels asked for once per layout, and which builds get touch controls at all.
#include "touch/UIButtonFactory.h"

#include <gtest/gtest.h>

#include "touch/uiButtonNWay.h"
#include "touch/TouchFixture.h"

namespace qb {
namespace {

class UIButtonFactoryTest : public testing::TouchFixture {};

size_t LiveButtons() {
  size_t n = 0;
  for (uiButton* b : platform::FindObjectsOfType<uiButton>()) n += !b->sceneObject()->destroyPending();
  return n;
}

TEST_F(UIButtonFactoryTest, MakingALayoutAgainLeavesOneSetWithItsLabels) {
  fake->Answer(D1OP2::SET_CONTROLS, "keylabel:5,zap;keylabel:0,back");
  Make("lr1");
  Make("lr1");
  EXPECT_EQ(LiveButtons(), 5u);  // left, right, fire 1, OK, MENU
  EXPECT_EQ(Button(HARDKEY::FIRE1)->txt, "zap");
  EXPECT_EQ(Button(HARDKEY::LEFT)->txt, "back");
  EXPECT_EQ(Button(HARDKEY::RIGHT)->txt, "right");
  EXPECT_EQ(fake->CountOf(D1OP2::SET_CONTROLS), 2);  // once a layout: the answer's labels do not ask again
}

TEST_F(UIButtonFactoryTest, AGameLabelForFireOneNeverReachesTheOkButton) {
  Make("lr1");
  STATE::process_oneframe_results("keylabel:5,jump");
  EXPECT_EQ(Button(HARDKEY::FIRE1)->txt, "jump");
  ASSERT_NE(Labelled("OK"), nullptr);
  EXPECT_EQ(Labelled("OK")->bit(), HARDKEY::FIRE1);
}

TEST_F(UIButtonFactoryTest, LabelsStayUntilResetAndSurviveASchemeChange) {
  Make("versus3");
  Make("dpad2+1");
  EXPECT_EQ(Button(HARDKEY::LEFT)->txt, "1");
  EXPECT_EQ(Button(HARDKEY::FIRE1)->txt, "3");
  UIButtonFactory::ResetKeyLabelsToDefault();
  EXPECT_EQ(Button(HARDKEY::LEFT)->txt, "1");  // shown texts stay until the next layout
  Make("dpad2+1");
  EXPECT_EQ(Button(HARDKEY::LEFT)->txt, "left");
}

TEST_F(UIButtonFactoryTest, ALayoutForgetsTheMotionCharacters) {
  Make("dpad8+2");
  STATE::process_oneframe_results("motion8:12345678");
  ASSERT_TRUE(UIButtonFactory::Motion8characters);
  Make("dpad8+2");
  EXPECT_FALSE(UIButtonFactory::Motion8characters);
}

TEST_F(UIButtonFactoryTest, MoveAndRemoveDoNothingWithoutAContainer) {
  UIButtonFactory::RemoveButtonsByHardkey(HARDKEY::LEFT);
  UIButtonFactory::MoveButtonToCenter(HARDKEY::LEFT);
  EXPECT_EQ(STATE::CurrentUIButtons, nullptr);
  Make("lr1");
  UIButtonFactory::RemoveButtonsByHardkey(HARDKEY::FIRE1);  // the OK button has that bit too
  h().Step();
  EXPECT_EQ(Button(HARDKEY::FIRE1), nullptr);
  EXPECT_EQ(Labelled("OK"), nullptr);
}

TEST_F(UIButtonFactoryTest, PhonesTabletsAndEveryTouchDeviceGetTouchControls) {
  game->SetCurrentControlSchemeNo(ControlSchemes::FindControlScheme("dpad4+2"));
  UIButtonFactory::MakeAppropriateControls();
  h().Step();
  EXPECT_NE(One<uiButtonNWay>(), nullptr);

  Boot(1280, 720, platform::PlatformKind::LinuxPlayer, "pc");
  UIButtonFactory::MakeAppropriateControls();
  EXPECT_EQ(STATE::CurrentUIButtons, nullptr);
  Make("lr1");
  platform::SceneObject* kept = STATE::CurrentUIButtons;
  UIButtonFactory::MakeAppropriateControls();  // a desktop build keeps whatever container there was
  EXPECT_EQ(STATE::CurrentUIButtons, kept);

  Boot(1920, 1080, platform::PlatformKind::Android, "tv");
  UIButtonFactory::MakeAppropriateControls();
  EXPECT_EQ(STATE::CurrentUIButtons, nullptr);

  Boot(1280, 720, platform::PlatformKind::LinuxPlayer, "touch");  // a desktop's touch screen
  game->SetCurrentControlSchemeNo(ControlSchemes::FindControlScheme("dpad4+2"));
  UIButtonFactory::MakeAppropriateControls();
  h().Step();
  EXPECT_NE(One<uiButtonNWay>(), nullptr);
}

}  // namespace
}  // namespace qb
