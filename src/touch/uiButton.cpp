// uiButton.cpp -- the button's touches, its touch filters and its drawing.
#include "touch/uiButton.h"

#include <numbers>

#include "bridge/PlayState.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "touch/MicroTouch.h"
#include "touch/UIButtonFactory.h"
#include "touch/UIButtonOverlayManager.h"
#include "ui/LAZY.h"
#include "ui/MyGUIDepths.h"
#include "ui/OurStyles.h"
#include "ui/UIEffects.h"

namespace qb {

namespace {

using platform::Gui::RotateAroundPivot;

struct KeyName {
  int bit;
  std::string_view name;
};
constexpr KeyName kKeyNames[] = {{HARDKEY::UP, "up"},       {HARDKEY::DOWN, "down"},   {HARDKEY::LEFT, "left"},
                                 {HARDKEY::RIGHT, "right"}, {HARDKEY::FIRE2, "fire2"}, {HARDKEY::FIRE1, "fire1"}};

// Arrow labels and their turn from straight up, clockwise on screen.
struct Arrow {
  std::string_view name;
  float degrees;
};
constexpr Arrow kArrows[] = {{"up", 0}, {"ur", 45}, {"right", 90}, {"down", 180}, {"left", -90}, {"ul", -45}};

const Arrow* FindArrow(std::string_view label) {
  for (const Arrow& arrow : kArrows)
    if (arrow.name == label) return &arrow;
  return nullptr;
}

// Notional points: 12, or for a one- or two-character label a size that fills the button.
int FontSize(const std::string& txt, float width) {
  const int sw = std::max(1, platform::Screen::width());
  if (txt.size() == 1) return static_cast<int>(width * 160) / sw;
  if (txt.size() == 2) return static_cast<int>(width * 100) / sw;
  return 12;
}

// The place along the stripe of a "pondrel" filter: 8 % dead at each end, then half a circle from the
// picture's bottom left over its middle to its bottom right.
platform::Vector2 PondrelPlace(float along) {
  constexpr float kPi = 3.1415927f;
  const float u = std::clamp((along - 0.08f) / 0.84f, 0.0f, 1.0f);
  const float a = kPi - u * kPi;
  return {std::cos(a) * 0.5f + 0.5f, 0.9f - std::sin(a) * 0.5f};
}

}  // namespace

void uiButton::set_bit(int hardkey) {
  for (const KeyName& key : kKeyNames)
    if (key.bit == hardkey) {
      bit_ = hardkey;
      txt = std::string(key.name);
      return;
    }
  platform::Log::Error("uiButton.bit: invalid HARDKEY value");
}

void uiButton::Start() {
  UIButtonHideableStart();
  RegisterTouchArea();
}

/*
 * A touch counts when it lies on the button, unless its finger landed on the picture (it stays the
 * picture's). A finger that landed on this button also keeps it pressed after sliding off it, as long as
 * it is over no other control: onto the picture or off the screen the key stays held until the finger
 * lifts, while sliding onto the next button moves the press there.
 */
void uiButton::Update() {
  UpdateTweening();
  if (txt == OFF) return;
  for (const MicroTouch& touch : MicroTouch::GatherMicroTouches()) {
    if (RequireEdgeTrigger && touch.phase != platform::TouchPhase::Began) continue;
    if (UIButtonOverlayManager::IsPictureFinger(touch)) continue;
    if (!CheckTouch(touch.position) && KeepsItsFinger(touch)) Press(touch.position);
  }
}

bool uiButton::KeepsItsFinger(const MicroTouch& touch) const {
  return !RequireEdgeTrigger && UIButtonOverlayManager::OwnerOf(touch) == this &&
         !UIButtonOverlayManager::CheckBlockedAll(touch.position);
}

bool uiButton::CheckTouch(platform::Vector3 pos) {
  const platform::Vector2 gui{pos.x, static_cast<float>(platform::Screen::height()) - pos.y};
  if (!r_touchable().Contains(gui)) return false;
  Press(pos);
  return true;
}

void uiButton::Press(platform::Vector3 pos) {
  if (callBack) {
    callBack();
    return;
  }
  PlayState::hardkeys |= bit_;
  const platform::Rect rt = r_touchable();
  const float along = (pos.x - rt.x) / rt.width;
  if (touchFilter == "linearbottom")
    PlayState::OfferTouch({along, 0.9f});  // follows the finger across a line near the picture's bottom
  else if (touchFilter == "pondrel")
    PlayState::OfferTouch(PondrelPlace(along));
}

void uiButton::OnGUI() {
  if (ReverseSensePlayingFlag && PlayState::currentTest1Paused) return;
  platform::Gui::depth = MyGUIDepths::GAME_CONTROLS;
  platform::Gui::color = UIButtonFactory::ButtonColorAlpha();
  if (txt == OFF) return;
  if (!t2d_graphic) t2d_graphic = LAZY::button_circular_1();
  const int fontSize = FontSize(txt, r_current.width);
  platform::Gui::DrawTexture(r_current, t2d_graphic);
  platform::Gui::matrix = platform::Matrix2D::Identity();
  const Arrow* arrow = FindArrow(txt);
  if (arrow) RotateAroundPivot(arrow->degrees, r_current.center());
  if (BounceForOkayButtonOnly && !PlayState::currentTest1Paused) UIEffects::Wiggle(r_current);
  if (arrow)
    platform::Gui::DrawTexture(r_current, LAZY::t2d_pure_arrow_up());
  else
    platform::Gui::Label(r_current, txt, OurStyles::LABELCJ(fontSize));
  platform::Gui::matrix = platform::Matrix2D::Identity();
}

}  // namespace qb
