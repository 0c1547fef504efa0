// UIButtonOverlayManagerTest.cpp -- in the play scene, a finger belongs to what it landed on: a press on a control
// that slides onto the picture stays the control's (and keeps its key), a finger from the picture that slides
// over a control stays the picture's, a key is let go however far off the screen the finger lifts, and
// fingers on controls never count towards the three-finger pause.
#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/ControlSchemes.h"
#include "play/PlaySceneFixture.h"
#include "support/HarnessInput.h"
#include "touch/uiButton.h"

namespace qb {
namespace {

using platform::Vector2;

class FingerOwnership : public testing::PlaySceneFixture {
 protected:
  struct Sent {
    int touchinfo = -2;
    int hardkeys = -2;
  };
  // A 160 × 240 game on a 1080 × 1920 phone: the picture is cut to the 1470 rows above the controls.
  void Start(const std::string& scheme) {
    Boot({.width = 1080, .height = 1920, .device = "touch", .platform = platform::PlatformKind::Android}, 160, 240);
    fake->Answer(D1OP1::ONEFRAME, "playing:1");
    game->SetCurrentControlSchemeNo(ControlSchemes::FindControlScheme(scheme));
    Play();
    h().Step(30);  // playing, and the controls slid in
  }
  // The second game step from now: every frame it sums up came after the input queued before the call.
  Sent NextStep() {
    fake->ClearCalls();
    for (int i = 0; i < 10 && fake->CountOf(D1OP1::HARDKEYS) < 2; ++i) h().Step(1);
    Sent s;
    if (auto t = fake->IntArgsOf(D1OP1::TOUCHINFO); !t.empty()) s.touchinfo = t.back();
    if (auto k = fake->IntArgsOf(D1OP1::HARDKEYS); !k.empty()) s.hardkeys = k.back();
    return s;
  }
  void Down(int finger, Vector2 gui) { testing::TouchBegin(h(), finger, testing::GuiToPointer(gui)); }
  void Move(int finger, Vector2 gui) { testing::TouchMove(h(), finger, testing::GuiToPointer(gui)); }
  void Up(int finger, Vector2 gui) { testing::TouchEnd(h(), finger, testing::GuiToPointer(gui)); }
};

TEST_F(FingerOwnership, APressThatSlidesOntoThePictureKeepsItsKeyAndIsNoTouchOnTheGame) {
  Start("legacy");
  const Vector2 onUp{540, 1596}, onPicture{540, 700};
  Down(1, onUp);
  EXPECT_EQ(NextStep().hardkeys, HARDKEY::UP);
  Move(1, onPicture);
  const Sent slid = NextStep();
  EXPECT_EQ(slid.hardkeys, HARDKEY::UP);
  EXPECT_EQ(slid.touchinfo, -1);
  EXPECT_EQ(test1::numTouches, 0);
  Move(1, {324, 1704});  // onto RIGHT: the press moves with it
  EXPECT_EQ(NextStep().hardkeys, HARDKEY::RIGHT);
}

TEST_F(FingerOwnership, AFingerFromThePictureStaysThePicturesOverAControl) {
  Start("absfull");  // the stripe's touchable extent (from y 1380) reaches over the picture's last rows
  Down(1, {540, 1300});
  EXPECT_NE(NextStep().touchinfo, -1);
  Move(1, {540, 1420});
  const Sent over = NextStep();
  EXPECT_EQ(over.hardkeys, 0);
  EXPECT_NE(over.touchinfo, -1);
  EXPECT_EQ(test1::numTouches, 1);
  Up(1, {540, 1420});
  NextStep();
  Down(2, {540, 1420});  // landing there, the same point is the stripe's
  const Sent landed = NextStep();
  EXPECT_EQ(landed.hardkeys, HARDKEY::FIRE1);
  EXPECT_EQ(test1::numTouches, 0);
}

TEST_F(FingerOwnership, AFingerLiftedOffTheScreenLetsItsKeyGo) {
  Start("lr1");
  Down(1, {135, 1785});  // LEFT
  EXPECT_EQ(NextStep().hardkeys, HARDKEY::LEFT);
  Move(1, {-60, 2100});
  EXPECT_EQ(NextStep().hardkeys, HARDKEY::LEFT);
  Up(1, {-60, 2100});
  NextStep();
  EXPECT_EQ(NextStep().hardkeys, 0);
  EXPECT_EQ(NextStep().hardkeys, 0);
}

TEST_F(FingerOwnership, ThreeFingersOnControlsAreNoPauseWhileADirectionAndFireAreHeld) {
  Start("legacy");
  Down(1, {108, 1704});  // LEFT
  Down(2, {972, 1704});  // FIRE1
  Down(3, {756, 1704});  // FIRE2
  EXPECT_EQ(NextStep().hardkeys, HARDKEY::LEFT | HARDKEY::FIRE1 | HARDKEY::FIRE2);
  EXPECT_TRUE(STATE::running);
  Down(4, {300, 300});
  Down(5, {500, 300});
  Down(6, {700, 300});
  NextStep();
  EXPECT_FALSE(STATE::running);  // three on the picture do pause
}

TEST_F(FingerOwnership, OffARoundOkFiresOnceAndMenuPauses) {
  Boot({.width = 1080, .height = 1920, .device = "touch", .platform = platform::PlatformKind::Android});
  Play();
  h().Step(30);  // the game reports no round: OK and MENU slide in
  fake->ClearCalls();
  Down(1, {950, 1800});  // OK, held for a dozen frames: it reacts to the landing frame only
  h().Step(12);
  const std::vector<int> sent = fake->IntArgsOf(D1OP1::HARDKEYS);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), HARDKEY::FIRE1), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 0), static_cast<long>(sent.size()) - 1);
  Up(1, {950, 1800});
  h().Step(2);
  Down(2, {120, 1800});  // MENU
  h().Step(2);
  EXPECT_FALSE(STATE::running);
}

}  // namespace
}  // namespace qb
