// uiButtonNWay.cpp -- the pad's directions from where a finger is, and its drawing.
#include "touch/uiButtonNWay.h"

#include <cmath>
#include <string>

#include "bridge/PlayState.h"
#include "bridge/dispatcher1.h"
#include "platform/device/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "touch/MicroTouch.h"
#include "touch/UIButtonFactory.h"
#include "touch/UIButtonOverlayManager.h"
#include "ui/LAZY.h"
#include "ui/MyGUIDepths.h"

namespace qb {

namespace {

constexpr const char* kPad4Picture = "Textures/uibuttons/20140704_4way_dpad_squared";
constexpr const char* kPad8Picture = "Textures/uibuttons/20140704_8way_dpad_rounded";

// The hard keys of the eight directions, clockwise from up.
constexpr int kDirectionKeys[8] = {
    HARDKEY::UP,   HARDKEY::UP | HARDKEY::RIGHT,  HARDKEY::RIGHT, HARDKEY::RIGHT | HARDKEY::DOWN,
    HARDKEY::DOWN, HARDKEY::DOWN | HARDKEY::LEFT, HARDKEY::LEFT,  HARDKEY::LEFT | HARDKEY::UP};
constexpr int kFourWayKeys[4] = {HARDKEY::UP, HARDKEY::RIGHT, HARDKEY::DOWN, HARDKEY::LEFT};

// The keypad cell (column, row) of each direction; the centre cell (1, 1) is no key.
constexpr int kKeyPadCells[8][2] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};

}  // namespace

void uiButtonNWay::Start() {
  if (NumDirections == 4 || NumDirections == 8) {
    t2d_arrownorth = platform::Resources::LoadTexture(NumDirections == 4 ? kPad4Picture : kPad8Picture);
    valid_ = true;
  } else if (NumDirections == -8) {
    keyPadRects = {};
    valid_ = true;
  } else {
    platform::Log::Error("uiButtonNWay: invalid NumDirections == " + std::to_string(NumDirections) +
                         " (must be 4, 8, or -8)");
  }
  deadZoneRadius = r.width * 0.1f;
  UIButtonHideableStart();
  if (valid_) RegisterTouchArea();
}

/*
 * Every touch counts whatever its phase, except a finger that landed on the picture. A finger that landed
 * on the radial pad keeps steering it by its direction from the centre when it slides off, while it is
 * over no other control.
 */
void uiButtonNWay::Update() {
  UpdateTweening();
  lastDirection = -1;
  if (!valid_) return;
  const float sh = static_cast<float>(platform::Screen::height());
  for (const MicroTouch& touch : MicroTouch::GatherMicroTouches()) {
    if (UIButtonOverlayManager::IsPictureFinger(touch)) continue;
    const platform::Vector2 p{touch.position.x, sh - touch.position.y};
    if (NumDirections == -8) {
      for (int i = 0; i < 8; ++i)
        if (keyPadRects[static_cast<size_t>(i)].Contains(p)) {
          lastDirection = i;
          Submit(touch.phase);
        }
    } else {
      Radial(touch, p);
    }
  }
}

void uiButtonNWay::Radial(const MicroTouch& touch, platform::Vector2 p) {
  const bool mineOffThePad = UIButtonOverlayManager::OwnerOf(touch) == this &&
                             !UIButtonOverlayManager::CheckBlockedAll(touch.position);
  if (!r_current.Contains(p) && !mineOffThePad) return;
  const platform::Vector2 v = p - r_current.center();
  if (std::sqrt(v.x * v.x + v.y * v.y) < deadZoneRadius) return;
  const float angle = std::atan2(v.x, -v.y) + 6.2831855f;  // clockwise from straight up, made positive
  if (NumDirections == 8) {
    lastDirection = static_cast<int>((angle + 0.3926991f) * 57.29578f / 45) % 8;
    Submit(touch.phase);
  } else {
    lastDirection = static_cast<int>((angle + 0.7853982f) * 57.29578f / 90) % 4;
    PlayState::hardkeys |= kFourWayKeys[lastDirection];
  }
}

// With the game's eight characters, each lift of a finger types the one of the direction it lifted at.
void uiButtonNWay::Submit(platform::TouchPhase phase) {
  const auto& characters = UIButtonFactory::Motion8characters;
  if (!characters || characters->size() != 8) {
    PlayState::hardkeys |= kDirectionKeys[lastDirection];
    return;
  }
  if (phase == platform::TouchPhase::Ended && lastDirection >= 0 && lastDirection < 8)
    dispatcher1::entrypoint1(D1OP1::UNICODE, static_cast<int>((*characters)[static_cast<size_t>(lastDirection)]));
}

void uiButtonNWay::OnGUI() {
  if (!valid_) return;
  platform::Gui::depth = MyGUIDepths::GAME_CONTROLS;
  platform::Gui::color = UIButtonFactory::ButtonColorAlpha();
  if (NumDirections != -8) {
    const float step = NumDirections == 8 ? 45.0f : 90.0f;
    for (int c = 0; c < NumDirections; ++c) {
      platform::Gui::matrix = platform::Matrix2D::Identity();
      platform::Gui::RotateAroundPivot(static_cast<float>(c) * step, r_current.center());
      platform::Gui::DrawTexture(r_current, t2d_arrownorth);
    }
    platform::Gui::matrix = platform::Matrix2D::Identity();
    return;
  }
  for (size_t i = 0; i < 8; ++i) {
    platform::Rect cell{r_current.x, r_current.y, r_current.width / 3, r_current.height / 3};
    cell.x += cell.width * static_cast<float>(kKeyPadCells[i][0]);
    cell.y += cell.height * static_cast<float>(kKeyPadCells[i][1]);
    keyPadRects[i] = cell;
    platform::Gui::matrix = platform::Matrix2D::Identity();
    platform::Gui::DrawTexture(cell, LAZY::t2d_rect_rounded25());
    platform::Gui::RotateAroundPivot(static_cast<float>(i) * 45, cell.center());
    platform::Gui::DrawTexture(cell, LAZY::t2d_pure_arrow_up());
    platform::Gui::matrix = platform::Matrix2D::Identity();
  }
}

}  // namespace qb
