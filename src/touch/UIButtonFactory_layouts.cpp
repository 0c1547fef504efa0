// UIButtonFactory_layouts.cpp -- the layout builders: where each scheme's controls sit, with what hard key
// and options. Sizes are fractions of M, the smaller screen side; x is taken on the full area (FX, FW) and
// y up from B, the bottom of the usable height. "SP" places the controls for left-handed play.
#include <string>

#include "bridge/PlayState.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneObject.h"
#include "touch/PlayLink.h"
#include "touch/UIButtonAnalog.h"
#include "touch/UIButtonFactory.h"
#include "touch/UIButtonTank1.h"
#include "touch/VAButton.h"
#include "touch/detail/SouthPaw.h"
#include "touch/uiButton.h"
#include "touch/uiButtonNWay.h"
#include "touch/uiButtonStroke.h"
#include "ui/LAZY.h"
#include "ui/MR.h"

namespace qb {

namespace {

using platform::Rect;

// What every builder places by, read once when it runs.
struct Metrics {
  // These initialisers run each time a builder declares a Metrics, so a layout made after the
  // screen or the game has changed uses the new values. A builder that calls another does not
  // share its copy; the inner one reads its own.
  float M = MR::MINAXIS();
  float FX = MR::FX();
  float FW = MR::FW();
  // GUI y grows downward, so B - s is the top of a control of height s that rests on the bottom
  // edge.
  float B = MR::Y() + MR::H();
  float sw = static_cast<float>(platform::Screen::width());
  bool SP = touch_detail::SouthPaw();
};

// Gives null when there is no container, so builders test the result before setting fields on it.
// Since the container is looked up here, a builder adds to whatever layout is current.
template <class T>
T* Add() {
  platform::SceneObject* container = PlayState::CurrentUIButtons;
  return container ? container->AddComponent<T>() : nullptr;
}

uiButton* AddButton(int hardkey, Rect r) {
  uiButton* button = Add<uiButton>();
  if (!button) return nullptr;
  button->set_bit(hardkey);
  button->r = r;
  return button;
}

// A square button of side s at (x, y).
uiButton* AddButton(int hardkey, float x, float y, float s) { return AddButton(hardkey, {x, y, s, s}); }

// Points the slider at PlayLink's guarded function, not at the hook itself, so a hook filled or
// emptied after the layout is made still takes effect.
void SetAnalogTarget(UIButtonAnalogBase* slider) {
  if (slider) slider->SetAnalogChannel = &PlayLink::SendAnalog;
}

}  // namespace

// Left and right sit side by side, halfway up the stacked up and down buttons. With M 500 and B
// 1000, s is 100: left and right cover y 850 to 950, up 800 to 900 and down 900 to 1000.
void UIButtonFactory::MakeLayoutLegacyPalmOS() {
  const Metrics f;
  const float s = 0.2f * f.M;
  uiButton* buttons[] = {
      AddButton(HARDKEY::LEFT, f.FX, f.B - 1.5f * s, s),
      AddButton(HARDKEY::RIGHT, f.FX + s, f.B - 1.5f * s, s),
      AddButton(HARDKEY::UP, f.FX + 2 * s, f.B - 2 * s, s),
      AddButton(HARDKEY::DOWN, f.FX + 2 * s, f.B - s, s),
      AddButton(HARDKEY::FIRE1, f.FX + f.FW - s, f.B - 1.5f * s, s),
      AddButton(HARDKEY::FIRE2, f.FX + f.FW - 2 * s, f.B - 1.5f * s, s),
  };
  // Mirroring reverses the order too: fire 1 stays outermost, now at the left, while right comes
  // to stand left of left.
  if (f.SP)
    for (uiButton* button : buttons)
      if (button) NegateRectCenter(button);
}

// Handedness comes from the argument and not from Metrics, so a caller can ask for the
// right-handed order whatever the game's flag says. g is the step from left to right, 0.05 M more
// than the side, which leaves a gap. Changing hands moves the pair as a block and keeps left on
// the left.
void UIButtonFactory::MakeLayoutLeftRightFire1(bool specificSouthpaw) {
  const Metrics f;
  const float s = 0.25f * f.M, g = 0.3f * f.M, y = f.B - s;
  const bool sp = specificSouthpaw;
  AddButton(HARDKEY::LEFT, sp ? f.FX + f.FW - (s + g) : f.FX, y, s);
  AddButton(HARDKEY::RIGHT, sp ? f.FX + f.FW - s : f.FX + g, y, s);
  AddButton(HARDKEY::FIRE1, sp ? f.FX : f.FX + f.FW - s, y, s);
}

void UIButtonFactory::MakeLayoutLeftRightFire12() {
  const Metrics f;
  // Each pair spans g + s. With the smaller numbers that is 0.48 M, so two pairs take 0.96 M and
  // fit across a width of M; with the larger ones they take 1.1 M and need a wider screen.
  const float s = (MR::LS() ? 0.25f : 0.23f) * f.M;
  const float g = (MR::LS() ? 0.3f : 0.25f) * f.M;
  const float y = f.B - s;
  AddButton(HARDKEY::LEFT, f.SP ? f.FX + f.FW - (g + s) : f.FX, y, s);
  AddButton(HARDKEY::RIGHT, f.SP ? f.FX + f.FW - s : f.FX + g, y, s);
  AddButton(HARDKEY::FIRE1, f.SP ? f.FX : f.FX + f.FW - s, y, s);
  AddButton(HARDKEY::FIRE2, f.SP ? f.FX + g : f.FX + f.FW - (g + s), y, s);
}

void UIButtonFactory::MakeLayoutEdge2() {
  const Metrics f;
  const float s = 0.3f * f.M;
  AddButton(HARDKEY::LEFT, f.FX, f.B - s, s);
  AddButton(HARDKEY::RIGHT, f.FX + f.FW - s, f.B - s, s);
}

void UIButtonFactory::MakeLayoutUDONLY(bool center, bool useRectangularButtonGraphics, bool invertUpAndDown,
                                       bool mapFire12InsteadOfUpDown) {
  const Metrics f;
  const float u = 0.2f * f.M;
  // The rectangular form is 1.9 u by 0.95 u. With M 500, u is 100 and the buttons are 190 by 95
  // with their tops at B - 195 and B - 95, which leaves a gap of 5; square buttons touch.
  const float w = useRectangularButtonGraphics ? 0.95f * 2 * u : u;
  const float h = useRectangularButtonGraphics ? 0.95f * u : u;
  // Centring takes precedence over handedness.
  const float x = center ? (f.sw - w) * 0.5f : f.SP ? f.FX + f.FW - w : f.FX;
  float upperY = f.B - (u + h), lowerY = f.B - h;
  // Only the positions change places: the first button keeps its key and moves to the lower spot.
  if (invertUpAndDown) std::swap(upperY, lowerY);
  uiButton* first = AddButton(mapFire12InsteadOfUpDown ? HARDKEY::FIRE1 : HARDKEY::UP, {x, upperY, w, h});
  uiButton* second = AddButton(mapFire12InsteadOfUpDown ? HARDKEY::FIRE2 : HARDKEY::DOWN, {x, lowerY, w, h});
  if (useRectangularButtonGraphics)
    for (uiButton* button : {first, second})
      if (button) button->t2d_graphic = LAZY::touchbar_4x1();
}

// Fire 1 takes the outer corner and fire 2 sits directly inward of it, for either hand.
void UIButtonFactory::MakeLayoutFire1Fire2Horizontal() {
  const Metrics f;
  const float s = 0.25f * f.M, y = f.B - s;
  AddButton(HARDKEY::FIRE1, f.SP ? f.FX : f.FX + f.FW - s, y, s);
  AddButton(HARDKEY::FIRE2, f.SP ? f.FX + s : f.FX + f.FW - 2 * s, y, s);
}

void UIButtonFactory::MakeLayoutFire1Fire2Vertical() {
  const Metrics f;
  const float s = 0.3f * f.M;
  const float x = f.SP ? f.FX : f.FX + f.FW - s;
  AddButton(HARDKEY::FIRE1, x, f.B - s, s);
  // The step is 0.31 M for a side of 0.3 M, so fire 2 sits above fire 1 with a gap of 0.01 M.
  AddButton(HARDKEY::FIRE2, x, f.B - s - 0.31f * f.M, s);
}

void UIButtonFactory::MakeLayoutDPADNWayFF(int n, bool larger) {
  const Metrics f;
  const float d = (larger ? 0.6f : 0.42f) * f.M;
  if (uiButtonNWay* pad = Add<uiButtonNWay>()) {
    // Passed on with its sign: the keypad schemes give -8 where the dpad8 ones give 8.
    pad->NumDirections = n;
    pad->r = {f.SP ? f.FX + f.FW - d : f.FX, f.B - d, d, d};
  }
  // The stacked pair makes room for the larger pad: 0.6 M of pad and 0.3 M of buttons take 0.9 M
  // across, where the horizontal pair would bring it to 1.1 M. The smaller pad and the horizontal
  // pair take 0.92 M.
  if (larger)
    MakeLayoutFire1Fire2Vertical();
  else
    MakeLayoutFire1Fire2Horizontal();
}

void UIButtonFactory::MakeLayoutHorizUD() {
  const Metrics f;
  const float s = 0.3f * f.M, y = f.B - s;
  AddButton(HARDKEY::UP, f.SP ? f.FX + f.FW - s : f.FX, y, s);
  AddButton(HARDKEY::DOWN, f.SP ? f.FX : f.FX + f.FW - s, y, s);
}

// The stripe is one fire 1 button whose touchFilter names how touches on it are treated. Both
// fractions are of FW, so 0.5 and 0.5 give the right half; handedness is settled by the caller's
// leftFraction.
void UIButtonFactory::MakeLayoutHorizontalPositionalStripe(const std::string& touchFilter, float leftFraction,
                                                           float widthFraction) {
  const Metrics f;
  const float h = 0.25f * f.M;
  uiButton* stripe = AddButton(HARDKEY::FIRE1, {f.FX + f.FW * leftFraction, f.B - h, f.FW * widthFraction, h});
  if (!stripe) return;
  stripe->ExtraVerticalExtent = MR::LS() ? 0.25f : 1.0f;
  stripe->t2d_graphic = LAZY::touchbar_4x1();
  stripe->touchFilter = touchFilter;
}

// Built right-handed on purpose, so that 1, 2 and 3 read from left to right for either hand. The
// labels go through ApplyButtonLabel and are therefore remembered, not just written on these
// buttons.
void UIButtonFactory::MakeLayoutVersus3() {
  MakeLayoutLeftRightFire1(false);
  MoveButtonToCenter(HARDKEY::RIGHT);
  ApplyButtonLabel(HARDKEY::LEFT, "1");
  ApplyButtonLabel(HARDKEY::RIGHT, "2");
  ApplyButtonLabel(HARDKEY::FIRE1, "3");
}

void UIButtonFactory::MakeLayoutStrokeLR(int numButtons) {
  const Metrics f;
  const float h = 0.42f * f.M;
  // With buttons, 0.3 FW is left free beside the stroke area for their column. Without them the
  // area fills FW, and the left-handed position works out to FX as well.
  const float width = numButtons != 0 ? 0.7f * f.FW : f.FW;
  if (uiButtonStroke* stroke = Add<uiButtonStroke>()) {
    stroke->leftright = true;
    stroke->updown = false;
    stroke->r = {f.SP ? f.FX + f.FW - width : f.FX, f.B - h, width, h};
  }
  const float s = 0.25f * f.M;
  const float x = f.SP ? f.FX : f.FX + f.FW - s;
  if (numButtons >= 1) AddButton(HARDKEY::FIRE1, x, f.B - s, s);
  if (numButtons == 2) AddButton(HARDKEY::FIRE2, x, f.B - 2 * s, s);
}

// The slider is as wide as a fire button and twice as tall, in the same corner, so it covers the
// spot where MakeLayoutFire1Fire2Horizontal puts fire 1. Both lunar schemes that use it remove
// fire 1.
void UIButtonFactory::MakeLayoutAnalogVertical() {
  const Metrics f;
  const float s = 0.25f * f.M;
  UIButtonAnalogVertical* slider = Add<UIButtonAnalogVertical>();
  if (!slider) return;
  slider->r = {f.SP ? f.FX : f.FX + f.FW - s, f.B - 2 * s, s, 2 * s};
  slider->analogChannel = 1;
  SetAnalogTarget(slider);
}

// Sits on the side opposite the vertical slider and feeds channel 0 while that one feeds channel
// 1, so lunar2 can use both at once.
void UIButtonFactory::MakeLayoutAnalogHorizontal() {
  const Metrics f;
  const float w = 0.5f * f.M, h = 0.25f * f.M;
  UIButtonAnalogHorizontal* slider = Add<UIButtonAnalogHorizontal>();
  if (!slider) return;
  slider->r = {f.SP ? f.FX + f.FW - w : f.FX, f.B - h, w, h};
  slider->analogChannel = 0;
  SetAnalogTarget(slider);
}

void UIButtonFactory::MakeLayoutAnalogSquare() {
  const Metrics f;
  const float s = 0.42f * f.M;
  UIButtonAnalogXY* square = Add<UIButtonAnalogXY>();
  if (!square) return;
  square->r = {f.SP ? f.FX + f.FW - s : f.FX, f.B - s, s, s};
  // No channel is chosen here, since the XY slider sends to 0 and 1 by itself.
  SetAnalogTarget(square);
}

// Both sides of the stick's area are fractions of the screen width.
void UIButtonFactory::MakeLayoutVAButton(float VABXFraction, float VABYFraction, bool constrainX, bool constrainY,
                                         bool analog) {
  const Metrics f;
  VAButton* stick = Add<VAButton>();
  if (!stick) return;
  // On a screen 1000 wide, fractions of 0.5 and 0.4 give an area 500 by 400, whatever the screen's
  // height.
  const float w = f.sw * VABXFraction, h = f.sw * VABYFraction;
  stick->r_downable = {f.SP ? f.FX + f.FW - w : 0, f.B - h, w, h};
  stick->analog = analog;
  stick->constrainX = constrainX;
  stick->constrainY = constrainY;
  stick->label = "relative\nmovement";
  stick->doClamp = true;
  stick->doNormalize = false;
  stick->minMagnitude = 0;
}

void UIButtonFactory::MakeLayoutTank1() {
  // Attach is handed the container itself, so this layout does not go through Add, and without a
  // container nothing is attached.
  if (platform::SceneObject* container = PlayState::CurrentUIButtons) UIButtonTank1::Attach(container);
}

}  // namespace qb
