// uiButtonTest.cpp -- the button and its base: held and edge-triggered presses, the switched-off label, the
// hard-key names, the touchable extent, the touch filters, sliding out and back with the play state, the
// overlay registry, and the desktop mouse as finger -99.
#include "touch/uiButton.h"

#include <gtest/gtest.h>

#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "touch/MicroTouch.h"
#include "touch/TouchFixture.h"
#include "touch/UIButtonOverlayManager.h"

namespace qb {
namespace {

using platform::Rect;
using platform::Vector2;

// Presses buttons with injected fingers, or the mouse on a desktop, and reads back the key bits
// StepKeys returns for a frame. AddButton puts a single button into STATE::CurrentUIButtons, while
// Make builds a whole named layout. Tests that touch a lone button step the harness first, because
// a button answers nothing until it has started. STATE is shared with the buttons: it holds the
// container, the playing flag that slides the controls, and the position a touch filter offers.
class uiButtonTest : public testing::TouchFixture {
 protected:
  // A button of its own on a fresh container, started.
  uiButton* AddButton(Rect r, int hardkey = HARDKEY::FIRE1) {
    if (!STATE::CurrentUIButtons) STATE::CurrentUIButtons = platform::SceneObject::Create("CurrentUIButtons");
    uiButton* b = STATE::CurrentUIButtons->AddComponent<uiButton>();
    b->r = r;
    // Setting the bit also writes the label, so a test that wants its own text must assign txt
    // after AddButton returns.
    b->set_bit(hardkey);
    return b;
  }
};

TEST_F(uiButtonTest, AHeldButtonSetsItsBitEveryFrameUntilTheLiftIncluded) {
  AddButton({100, 100, 200, 200});
  h().Step();
  Down(1, {150, 150});
  EXPECT_EQ(StepKeys(), HARDKEY::FIRE1);
  EXPECT_EQ(StepKeys(), HARDKEY::FIRE1);  // stationary
  Up(1, {150, 150});
  EXPECT_EQ(StepKeys(), HARDKEY::FIRE1);  // the frame it lifts
  EXPECT_EQ(StepKeys(), 0);
}

TEST_F(uiButtonTest, AnEdgeTriggeredButtonReactsOncePerTouchAndNotToASlideOn) {
  AddButton({100, 100, 200, 200})->RequireEdgeTrigger = true;
  h().Step();
  Down(1, {150, 150});
  EXPECT_EQ(StepKeys(), HARDKEY::FIRE1);
  EXPECT_EQ(StepKeys(), 0);
  Up(1, {150, 150});
  StepKeys();
  // Finger 2 lands outside the square, which spans 100 to 300, and gets a frame there. The move
  // that follows is therefore a slide onto the button, not a new touch.
  Down(2, {500, 500});
  StepKeys();
  Move(2, {150, 150});
  EXPECT_EQ(StepKeys(), 0);
}

TEST_F(uiButtonTest, ASwitchedOffButtonNeitherReactsNorDrawsMoreThanItsTint) {
  AddButton({100, 100, 200, 200})->txt = std::string(uiButton::OFF);
  h().Step();
  Down(1, {150, 150});
  EXPECT_EQ(StepKeys(), 0);
  for (const platform::GuiItem& item : platform::Gui::LastPassItems()) EXPECT_NE(item.rect.x, 100) << item.text;
}

TEST_F(uiButtonTest, OnlyTheSixHardKeysAreBitsAndEachNamesItsButton) {
  uiButton* b = AddButton({0, 0, 10, 10}, HARDKEY::UP);
  EXPECT_EQ(b->txt, "up");
  // FIRE1 must stay last: the checks after the two refused values expect the button to still hold
  // it.
  const std::pair<int, const char*> names[] = {{HARDKEY::DOWN, "down"},   {HARDKEY::LEFT, "left"},
                                               {HARDKEY::RIGHT, "right"}, {HARDKEY::FIRE2, "fire2"},
                                               {HARDKEY::FIRE1, "fire1"}};
  for (auto [bit, name] : names) {
    b->set_bit(bit);
    EXPECT_EQ(b->txt, name);
  }
  platform::Log::Capture log;
  // Neither 0 nor CRADLE is accepted. Each adds one log line and leaves both the bit and the label
  // as they were.
  b->set_bit(0);
  b->set_bit(HARDKEY::CRADLE);
  EXPECT_EQ(log.Count("uiButton.bit: invalid HARDKEY value"), 2);
  EXPECT_EQ(b->bit(), HARDKEY::FIRE1);
  EXPECT_EQ(b->txt, "fire1");
}

TEST_F(uiButtonTest, TheExtraExtentReachesUpwardOnly) {
  uiButton* stripe = AddButton({0, 900, 1080, 100});
  // The extent counts in button heights: 1 adds 100 px above the top edge at 900, so touches count
  // from 800 down to 1000.
  stripe->ExtraVerticalExtent = 1;
  h().Step();
  // Half a pixel either side of each edge: an injected touch comes back within a float step of its pixel.
  for (auto [y, keys] : {std::pair{799.5f, 0}, {800.5f, HARDKEY::FIRE1}, {999.5f, HARDKEY::FIRE1}, {1000.5f, 0}}) {
    Down(1, {500, y});
    EXPECT_EQ(StepKeys(), keys) << y;
    Up(1, {500, y});
    // The first step is the frame of the lift, which still reports the key; the second leaves a
    // quiet frame before the next touch.
    StepKeys();
    StepKeys();
  }
}

TEST_F(uiButtonTest, TouchFiltersOfferTheFingersPlaceAlongTheStripe) {
  uiButton* stripe = AddButton({0, 1650, 1000, 100});
  stripe->touchFilter = "pondrel";
  h().Step();
  struct Case {
    float x;
    Vector2 offered;
  };
  // The stripe is 1000 px wide, so x = 500 is offered as 0.5, at height 0.4. Near the ends the
  // place snaps: 50 gives 0 rather than 0.05, and 999 gives 1, both at height 0.9.
  for (const Case& c : {Case{500, {0.5f, 0.4f}}, Case{50, {0, 0.9f}}, Case{999, {1, 0.9f}}}) {
    // Cleared for each case, so that a true flag afterwards can only come from this touch.
    STATE::otherTouchInputAvailable = false;
    Down(1, {c.x, 1700});
    StepKeys();
    EXPECT_TRUE(STATE::otherTouchInputAvailable) << c.x;
    EXPECT_NEAR(STATE::otherTouchInputXY.x, c.offered.x, 1e-4) << c.x;
    EXPECT_NEAR(STATE::otherTouchInputXY.y, c.offered.y, 1e-4) << c.x;
    Up(1, {c.x, 1700});
    StepKeys();
  }
  // This filter does not snap: 250 of 1000 px is offered as 0.25, with the height at 0.9. Changing
  // it on a started button works from the next touch.
  stripe->touchFilter = "linearbottom";
  Down(1, {250, 1700});
  StepKeys();
  EXPECT_NEAR(STATE::otherTouchInputXY.x, 0.25f, 1e-4);
  EXPECT_NEAR(STATE::otherTouchInputXY.y, 0.9f, 1e-4);
}

TEST_F(uiButtonTest, PlayControlsSlideDownAndOkSlidesSidewaysWithThePlayState) {
  Make("lr1");
  uiButton* left = Button(HARDKEY::LEFT);
  uiButton* ok = Labelled("OK");
  EXPECT_EQ(left->r_current, left->r);
  EXPECT_EQ(ok->r_offscreen.x, 1080);  // it lies right of the middle
  EXPECT_EQ(Labelled("MENU")->r_offscreen.x, -Labelled("MENU")->r.width);
  STATE::playing = false;
  // Sixty frames let the slide settle. The checks allow half a pixel because the button closes in
  // on its goal gradually.
  h().Step(60);
  EXPECT_NEAR(left->r_current.y, 1920, 0.5);
  EXPECT_EQ(left->r_current.x, left->r.x);
  EXPECT_NEAR(ok->r_current.x, ok->r.x, 0.5);
  Down(1, left->r.center());
  EXPECT_EQ(StepKeys(), 0);  // nothing is where the button was
  Up(1, left->r.center());
  StepKeys();
  STATE::playing = true;
  h().Step(1);
  EXPECT_GT(left->r_current.y, left->r.y + 100);  // on its way back: a time constant of 1/20 s
  h().Step(60);
  EXPECT_NEAR(left->r_current.y, left->r.y, 0.5);
  EXPECT_NEAR(ok->r_current.x, 1080, 0.5);
}

TEST_F(uiButtonTest, TheOverlayRegistryAnswersOnlyForALiveLayout) {
  // The registry measures y from the bottom of the 1920 px screen, so GUI y 150 becomes 1770. The
  // miss further down uses GUI y 350, below the button's lower edge at 300.
  const platform::Vector3 onButton{150, 1920 - 150.0f, 0};
  EXPECT_FALSE(UIButtonOverlayManager::CheckBlockedAll(onButton));
  AddButton({100, 100, 200, 200});
  EXPECT_FALSE(UIButtonOverlayManager::CheckBlockedAll(onButton));  // not started yet
  h().Step();
  EXPECT_TRUE(UIButtonOverlayManager::CheckBlockedAll(onButton));
  EXPECT_FALSE(UIButtonOverlayManager::CheckBlockedAll({150, 1920 - 350.0f, 0}));
  platform::Destroy(STATE::CurrentUIButtons);
  h().Step();
  STATE::CurrentUIButtons = nullptr;
  EXPECT_FALSE(UIButtonOverlayManager::CheckBlockedAll(onButton));
}

TEST_F(uiButtonTest, RegisteringWithoutAContainerIsLogged) {
  platform::Log::Capture log;
  // The callback would block every point if it were registered, but without a container no
  // registry instance is created to hold it.
  UIButtonOverlayManager::AddFunction(this, [](platform::Vector3) { return true; });
  EXPECT_TRUE(log.Contains("UIButtonOverlayManager.AddFunction(): STATE.CurrentUIButtons doesn't exist yet!"));
  EXPECT_EQ(UIButtonOverlayManager::instance, nullptr);
}

TEST_F(uiButtonTest, OnADesktopTheMouseIsFingerMinus99AndAQuickClickEnds) {
  Boot(1280, 720, platform::PlatformKind::LinuxPlayer, "pc");
  AddButton({100, 100, 200, 200});
  h().Step();
  testing::PointerDown(h(), testing::GuiToPointer({150, 150}));
  EXPECT_EQ(StepKeys(), HARDKEY::FIRE1);
  auto touches = MicroTouch::GatherMicroTouches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].fingerId, -99);
  EXPECT_EQ(touches[0].phase, platform::TouchPhase::Began);
  testing::PointerUp(h(), testing::GuiToPointer({150, 150}));
  StepKeys();
  // Press and release arrive within one frame. They are gathered as a single touch already in
  // phase Ended, and the button must still report its key for that frame.
  h().OnNextEvents([] {
    platform::Input::Inject::PointerButton(0, true);
    platform::Input::Inject::PointerButton(0, false);
  });
  EXPECT_EQ(StepKeys(), HARDKEY::FIRE1);
  touches = MicroTouch::GatherMicroTouches();
  ASSERT_EQ(touches.size(), 1u);
  EXPECT_EQ(touches[0].phase, platform::TouchPhase::Ended);
}

}  // namespace
}  // namespace qb
