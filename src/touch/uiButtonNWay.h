// uiButtonNWay.h -- the on-screen directional pad of the dpad and keypad schemes: a radial pad of 4 or 8
// directions, or a keypad of eight square keys around an empty centre (-8). The 8-way pad and the keypad
// type the game's "motion8:" characters instead of hard keys while it has asked for them.
#pragma once

#include <array>
#include <memory>

#include "platform/input/Input.h"
#include "touch/UIButtonHideable.h"

namespace qb {

namespace platform {
class Texture2D;
}
struct MicroTouch;

class uiButtonNWay : public UIButtonHideable {
 public:
  int NumDirections = 4;  // 4, 8 or -8 (the keypad)
  std::shared_ptr<platform::Texture2D> t2d_arrownorth;  // the pad picture of 4 and 8, loaded on the first frame
  float deadZoneRadius = 0;  // a tenth of the pad's width; touches nearer the centre do nothing
  // This frame's direction: 0 up, then clockwise to 7 up-left (4-way: 0 up, 1 right, 2 down, 3 left); -1 none.
  int lastDirection = -1;
  std::array<platform::Rect, 8> keyPadRects{};  // keypad only: the keys, laid out again in every GUI pass

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  bool valid_ = false;  // NumDirections was one of the three kinds
  void Radial(const MicroTouch& touch, platform::Vector2 p);
  void Submit(platform::TouchPhase phase);
};

}  // namespace qb
